#pragma once
// A plain PNG picture of a given size, encoded by libpng, for the web fetch double's picture answers: a calm panel
// with a darker frame, so a screenshot shows where it sits. Over 2048 pixels a side only the signature and header are
// written (a picture that large must be refused from its header, never decoded).
//
// A damaged picture keeps a well-formed header, so only decoding its pixels can tell:
//   truncated  the file ends half-way through its pixel data, as a download that gave up leaves it
//   garbage    the compressed pixel data is noise (its checksum made to match)
//   short      the pixel data holds half the rows the header promises
#include <optional>
#include <string>
#include <string_view>

namespace services {

enum class PictureDamage { None, Truncated, Garbage, Short };

// The damage a name gives ("truncated", "garbage", "short"); nullopt for any other name.
std::optional<PictureDamage> PictureDamageNamed(std::string_view name);

std::string PlainPicture(int width, int height, PictureDamage damage = PictureDamage::None);

}  // namespace services
