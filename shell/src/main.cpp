/*
 * Starts the program through sorvia::run; main then returns 0.
 */
#include "run.h"

int main() { sorvia::run(); }
