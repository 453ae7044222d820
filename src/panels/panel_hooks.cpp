/*
 * Holds the global PanelHooks, whose std::function members start empty.
 */
#include "panels/panel_hooks.h"

PanelHooks panel_hooks;
