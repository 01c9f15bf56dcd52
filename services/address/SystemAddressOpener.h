#pragma once
// Opens web addresses with the desktop's opener (xdg-open). Anything but an http or https address is refused with one
// line to the error sink, and so is an opener that cannot be started.
#include <functional>
#include <string>

#include "services/address/AddressOpener.h"

namespace services {

class SystemAddressOpener final : public AddressOpener {
public:
    using ErrorSink = std::function<void(std::string)>;
    explicit SystemAddressOpener(ErrorSink onError) : onError_(std::move(onError)) {}
    bool Open(std::string_view address) override;

private:
    ErrorSink onError_;
};

}  // namespace services
