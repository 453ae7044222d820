#include "panels/upper_layers.h"

#include <cstdio>
#include <cstdlib>

namespace {
qv::UpperLayers* installed = nullptr;
}  // namespace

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
