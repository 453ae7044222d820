/*
 * Turns an error code into text: the three private codes get fixed messages, and any other code
 * goes to strerror_r. GetOSErrorMessage converts that text from UTF-8 and appends the number.
 */
#include "core/oserror.h"

#include <cstring>

#include "core/strutil.h"

Estring GetOSErrorMsg(int code) {
    if (code == ErrorNoMoreFiles)
        return "No more files";
    if (code == ErrorNotReady)
        return "Device not ready";
    if (code == ErrorNotRegularFile)
        return "Not a regular file";
    char buffer[256];
    // The GNU strerror_r returns either buffer or a static text.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    // rtrim strips trailing white space that the system text may carry.
    return Estring(text).rtrim();
}

Westring GetOSErrorMessage(int code) {
    Westring message;
    message.FromUTF8(GetOSErrorMsg(code).c_str());
    Westring number;
    number.FromUTF8(esprintf(" (%d)", code).c_str());
    return message + number;
}
