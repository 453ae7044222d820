/*
 * Holds the one installed UpperLayers in a file-local pointer: install_upper_layers swaps it and
 * upper_layers reads it, aborting with a message when it is unset. LevelOf turns an absolute path
 * into a path below an archive's root.
 */
#include "panels/upper_layers.h"

#include <cstdio>
#include <cstdlib>

namespace {
qv::UpperLayers* installed = nullptr;
}  // namespace

Westring qv::PanelArchive::LevelOf(const Westring& path) const {
    Westring level = path.mid(VirtualRoot().strlen());
    // For a root "/a/b.zip" and the path "/a/b.zip/x/y", mid leaves "/x/y" and the loop strips the
    // slash to give "x/y".
    while (level[0] == L'/')
        level = level.mid(1);
    return level;
}

namespace qv {

UpperLayers* install_upper_layers(UpperLayers* layers) {
    UpperLayers* previous = installed;
    installed = layers;
    return previous;
}

UpperLayers& upper_layers() {
    if (!installed) {
        std::fputs("qv: the panels were used before the layers above them were installed\n", stderr);
        std::abort();
    }
    return *installed;
}

}  // namespace qv
