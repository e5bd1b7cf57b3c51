#pragma once

#include <string>

namespace sorvia::platform {

// From now on, for the life of the process, presents the program's window whenever a later start with the
// same data folder asks (runtime/single_instance.h). The listener stays open until the process ends.
void answerPresentRequestsOnLoop(int listener);

// The error a later start shows when the program holding `folder` does not answer; returns once closed.
void showHolderNotAnsweringDialog(const std::string& folder);

}  // namespace sorvia::platform
