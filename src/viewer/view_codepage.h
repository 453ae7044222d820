// The translation code pages the viewer steps through with Alt-T, taken
// from the `TranslateCP` list, which Alt-C edits.
#pragma once

// The translation code page chosen in the viewer (0: the default text code
// page) and where in the `TranslateCP` list the next one is taken from.
// Shared by every viewer of the process.
extern int viewCP;
extern int viewCPPos;

// Takes the next entry of the list into cp and moves viewCPPos past it.
// When the rest of the list is empty cp becomes 0 and the list starts over,
// so each pass through it has one step without translation.  An entry the
// conversion layer does not know shows "Invalid code page" and gives 0; so
// does one equal to the default text code page.
void SwitchViewCodePage(int& cp);

// The " Code Page Translation " dialog editing the list: 0 after Enter (the
// list is stored), -1 after Esc.
int GetViewCodePage();

// Whether the conversion layer can convert from the code page.
bool KnownCodePage(int cp);
