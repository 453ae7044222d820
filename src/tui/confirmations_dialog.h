// Which questions the program asks before it deletes or quits: the bits of
// `Confirmations`, a set bit switching its question off.
#pragma once

enum ConfirmationBit {
    ConfirmDeleteFile = 1,         // a file or an empty directory
    ConfirmDeleteTagged = 2,       // the tagged files
    ConfirmDeleteNonEmpty = 4,     // a directory that holds files
    ConfirmQuit = 8,               // leaving the program
    ConfirmNonEmptyYesPrompt = 16  // typing YES for a directory that holds files
};

// The check boxes, ticked where the question is asked; OK stores them in
// `Confirmations`, Cancel leaves it.  F1 and Help show the help page.
// Returns whether OK was chosen.
bool edit_confirmations();
