#pragma once

#include <memory>
#include <string>

#include "platform/desktop.h"

namespace sorvia::platform {

// The GTK desktop. nullptr with `error` set when there is no display to open; no program argument ever
// reaches GTK.
std::unique_ptr<Desktop> openGtkDesktop(std::string& error);

}  // namespace sorvia::platform
