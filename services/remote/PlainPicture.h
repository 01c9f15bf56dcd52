#pragma once
// A plain PNG picture of a given size, encoded by libpng, for the web fetch double's picture answers: a calm panel
// with a darker frame, so a screenshot shows where it sits. Over 2048 pixels a side only the signature and header are
// written (a picture that large must be refused from its header, never decoded).
#include <string>

namespace services {

std::string PlainPicture(int width, int height);

}  // namespace services
