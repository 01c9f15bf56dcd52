#pragma once
// Where a puzzle finds its picture: the application's packaged images, looked up by resource path ("Images/cat").
// The engine's resource store implements this; until pictures are packaged, NoImages answers that none exists.
#include <string>
#include <string_view>

namespace game {

class ImageResources {
public:
    virtual ~ImageResources() = default;
    // The sprite name an Image shows for the picture at `path`, or "" when no picture is packaged there.
    virtual std::string FindImage(std::string_view path) const = 0;
};

class NoImages final : public ImageResources {
public:
    std::string FindImage(std::string_view) const override { return {}; }
};

}  // namespace game
