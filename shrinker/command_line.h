// The command-line words, taken over once when the process starts and read-only after.
#pragma once

#include <string_view>

/// Takes over the words the process was started with. Called once, before the logic runs.
void take_command_line(int argc, const char* const* argv);

/// The number of arguments: the words after word 0; 0 when there is none.
int argument_count();

/// Arguments 1 to argument_count() joined with one blank between neighbours; empty when
/// there is no argument or just one empty argument.
std::string_view argument_text();

/// Word n (word 0 is the name the program was started under); empty for any other n.
std::string_view argument_at(int n);
