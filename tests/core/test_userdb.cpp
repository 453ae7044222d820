/*
 * Checks the user and group lookups against the live system account database, and MyPermissions,
 * which picks the permission bits that apply to the current process. Name lookups fall back to the
 * decimal id when no name exists. The reverse lookups accept a decimal string, and return -1 for
 * unknown names, non-numeric or empty text, and values too large for an id.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "core/userdb.h"

namespace {

// Goes through UTF-8 so that results compare against narrow literals.
std::string Narrow(const Westring& w) { return w.ToUTF8().c_str(); }

TEST(UserDatabase, NamesAndNumbers) {
    // Debian always has root (0) and nobody/nogroup (65534).
    EXPECT_EQ(Narrow(UID2Str(0)), "root");
    EXPECT_EQ(Narrow(GID2Str(0)), "root");
    EXPECT_EQ(Narrow(UID2Str(65534)), "nobody");
    EXPECT_EQ(Narrow(GID2Str(65534)), "nogroup");
    EXPECT_EQ(Narrow(UID2Str(3999999)), "3999999");         // no name: the number
    EXPECT_EQ(Narrow(GID2Str(4000000000u)), "4000000000");  // full 32-bit ids
    EXPECT_TRUE(qv::UserName(3999999).empty());
    EXPECT_EQ(Narrow(qv::UserFullName(0)), "root");
    EXPECT_TRUE(qv::UserFullName(65534).empty() || Narrow(qv::UserFullName(65534)) == "nobody");

    EXPECT_EQ(Str2UID(L"root"), 0);
    EXPECT_EQ(Str2UID(L"nobody"), 65534);
    EXPECT_EQ(Str2GID(L"nogroup"), 65534);
    EXPECT_EQ(Str2UID(L"no-such-user-here"), -1);
    EXPECT_EQ(Str2GID(L"no-such-group-here"), -1);
    EXPECT_EQ(Str2UID(L"1234"), 1234);  // a number names itself
    EXPECT_EQ(Str2GID(L"4000000000"), 4000000000LL);
    EXPECT_EQ(Str2UID(L"12x"), -1);
    EXPECT_EQ(Str2UID(L""), -1);
    EXPECT_EQ(Str2UID(L"99999999999"), -1);  // beyond any id
}

struct PermissionCase {
    const char* what;
    unsigned mode;
    bool ownerIsMe;
    bool groupIsMine;
    int expected;
};

TEST(MyPermissions, Table) {
    uid_t me = geteuid();
    gid_t myGroup = getegid();
    // Only the effective ids matter. stranger is offset from the caller's own uid so it differs
    // from it. strangeGroup is first checked not to be among this process's groups, because
    // membership would change which triplet applies.
    uid_t stranger = me + 12345;
    gid_t strangeGroup = 3999997;
    ASSERT_FALSE(SearchGroups(strangeGroup));
    ASSERT_TRUE(SearchGroups(myGroup));
    // Exactly one triplet applies: the owner's when the owner matches, even if it grants nothing,
    // otherwise the group's, otherwise others'. The 07640 row shows that the setuid, setgid and
    // sticky bits are masked off.
    const PermissionCase cases[] = {
        {"owner's triplet", 0751, true, true, 7},
        {"owner without rights gets no group rights", 0077, true, true, 0},
        {"group's triplet", 0751, false, true, 5},
        {"others' triplet", 0751, false, false, 1},
        {"special bits do not leak", 07640, false, true, 4},
    };
    for (const PermissionCase& c : cases) {
        EXPECT_EQ(MyPermissions(c.mode, c.ownerIsMe ? me : stranger, c.groupIsMine ? myGroup : strangeGroup),
                  c.expected)
            << c.what;
    }
}

}  // namespace
