#include "core/temporary_name.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

namespace {

// Names tried before giving up when others keep taking them.
constexpr int MaxNameAttempts = 100;
constexpr int RandomSuffixLength = 6;

// Six letters or digits no other writer is likely to pick at the same time.
std::string random_suffix() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[RandomSuffixLength];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // Without entropy a clock reading still makes a clash unlikely;
        // a clash only costs another attempt.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^ static_cast<unsigned long>(getpid())
                                                                          << 16;
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005ul + 1442695040888963407ul;
        }
    }
    std::string suffix;
    for (unsigned char b : bytes)
        suffix += alphabet[b % (sizeof alphabet - 1)];
    return suffix;
}

}  // namespace

std::string TemporaryNameFor(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::size_t room = NAME_MAX - 1 - RandomSuffixLength;
    if (last.size() > room)
        last.resize(room);
    return directory + last + "." + random_suffix();
}

int CreateUnderTemporaryName(const std::string& name, const std::function<int(const std::string&)>& create,
                             std::string& temporary) {
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        const std::string candidate = TemporaryNameFor(name);
        const int err = create(candidate);
        if (err == 0)
            temporary = candidate;
        if (err != EEXIST)
            return err;
    }
    return EEXIST;
}
