// The one way every run ends, below everything that calls it.
#pragma once

/// Closes every open file, keeping all that was written, and ends the process with status 0.
/// Prints nothing, shows nothing and waits for nothing.
[[noreturn]] void end_program();
