// Scripts the fake dialog program and reads back what it was started with.
#pragma once

#include <string>
#include <vector>

namespace test_support {

/// Puts the fake dialog program into `bin_dir` under each of `names` (zenity, kdialog, ...);
/// each start records into the directory that FAKE_DIALOG_DIR names.
void install_fake_dialogs(const std::string& bin_dir, const std::vector<std::string>& names);

/// The fake dialog program in the build tree.
std::string fake_dialog_path();

/// Makes start number `call` (from 1) of the fake end with `status` after printing `out`.
void script_answer(const std::string& record_dir, int call, int status,
                   const std::string& out = "");

/// Makes every start without a numbered answer end with `status` after printing `out`.
void script_default_answer(const std::string& record_dir, int status, const std::string& out = "");

/// The argument vectors of every start, in order; word 0 is the name it was started under.
std::vector<std::vector<std::string>> dialog_calls(const std::string& record_dir);

/// What start number `call` inherited, a "name: value" line each: "stdin-devnull" (yes or
/// no), "fds" (other open descriptors), "signals ignored" (but those the C library keeps
/// for itself) and "signals blocked" (masks in hex, as /proc/self/status shows them).
std::string dialog_call_info(const std::string& record_dir, int call);

}  // namespace test_support
