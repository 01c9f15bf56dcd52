/*
 * Gives the Arabic wording of the player's notes as compile-time string views over literals, which
 * live as long as the program, so a caller can hand one to NoticeToast::Tell without owning any
 * text.
 */
#pragma once
// What the notes tell the player (NoticeToast), in one place.
#include <string_view>

namespace game::notice {

inline constexpr std::string_view kPageNotOpened = "تعذّر فتح الصفحة على هذا الجهاز";
inline constexpr std::string_view kShareFailed = "تعذّرت المشاركة على هذا الجهاز";
inline constexpr std::string_view kStoreUnavailable = "المتجر غير متاح على هذا الجهاز";
inline constexpr std::string_view kProductUnavailable = "هذا المنتج غير متاح الآن";
inline constexpr std::string_view kAlreadyOwned = "تملك هذا من قبل";
inline constexpr std::string_view kPurchaseFailed = "تعذّر إتمام الشراء";
inline constexpr std::string_view kRestoreNotNeeded = "تعود مشترياتك وحدها عند كل تشغيل";
inline constexpr std::string_view kRestored = "اكتملت استعادة المشتريات";
inline constexpr std::string_view kRestoreFailed = "تعذّرت استعادة المشتريات";
// Promises the player another attempt, so it fits only a save that will be tried again.
inline constexpr std::string_view kSaveFailed = "تعذّر حفظ اللعبة، وسنحاول مجدداً";

}  // namespace game::notice
