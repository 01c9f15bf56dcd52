#pragma once
// Opens web addresses with the desktop's opener (xdg-open). Anything but an http or https address is refused with one
// line to the error sink, and so is an opener that cannot be started.
#include <functional>
#include <string>

#include "engine/log/LineSink.h"
#include "services/address/AddressOpener.h"

namespace services {

class SystemAddressOpener final : public AddressOpener {
public:
    explicit SystemAddressOpener(engine::LineSink onError) : onError_(std::move(onError)) {}
    bool Open(std::string_view address) override;

private:
    engine::LineSink onError_;
};

}  // namespace services
