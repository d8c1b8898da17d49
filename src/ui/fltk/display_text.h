// Texts cross between the game's Windows-1252 bytes and FLTK's UTF-8 here, and nowhere else in
// the desktop backend.
#pragma once

#include <string>
#include <string_view>

namespace kav::ui::fltk {

// Windows-1252 to UTF-8 for showing; CR LF and lone CR become the LF that FLTK breaks lines at.
std::string ToDisplay(std::string_view cp1252);
// UTF-8 typed by the user back to Windows-1252 ("?" for characters it cannot hold).
std::string FromDisplay(std::string_view utf8);
// As FromDisplay, with LF line ends turned into the CR LF of a multi-line edit box.
std::string FromDisplayLines(std::string_view utf8);
// True when every character of a UTF-8 text has a Windows-1252 form.
bool Cp1252CanHold(std::string_view utf8);
// Menu labels treat "&" as a mnemonic marker; list entries show it as it is.
std::string EscapeAmpersands(std::string_view utf8);
// The mnemonic of a label ("E&xit" gives 'x'), lower case; 0 when it has none. "&&" is a plain
// ampersand.
char MnemonicOf(std::string_view label);

}  // namespace kav::ui::fltk
