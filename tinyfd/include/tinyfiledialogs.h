/* Native message boxes and a file-open dialog, callable from C and C++.
   Shown through zenity (or a program with its command line) or kdialog under a display,
   else as a prompt on /dev/tty, else answered at once with fixed answers. */
#ifndef SHRINKER_TINYFILEDIALOGS_H
#define SHRINKER_TINYFILEDIALOGS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Shows a modal box. aDialogType is "yesno" or "ok" (any other type shows as "ok");
   aIconType is "info", "warning", "error" or "question". aDefaultButton 1 gives OK or Yes
   the focus, 0 gives it to No. Returns 1 for OK and for Yes; 0 for No and for a box closed
   without a choice. NULL texts count as empty. */
int tinyfd_messageBox(char const* aTitle, char const* aMessage, char const* aDialogType,
                      char const* aIconType, int aDefaultButton);

/* Shows a file-open dialog; several files may be chosen when aAllowMultipleSelects is not 0.
   Returns the chosen paths that can be opened for reading, joined with "|", or NULL when the
   dialog was cancelled, could not be shown, or no path is left. aFilterPatterns holds
   aNumOfFilterPatterns patterns such as "*.png"; NULL or empty ones are skipped. The answer
   belongs to the library and stays valid until the next call. Not for use from several
   threads at once. */
char* tinyfd_openFileDialog(char const* aTitle, char const* aDefaultPathAndOrFile,
                            int aNumOfFilterPatterns, char const* const* aFilterPatterns,
                            char const* aSingleFilterDescription, int aAllowMultipleSelects);

#ifdef __cplusplus
}
#endif

#endif
