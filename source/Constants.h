// What every screen of the game shares: the stage maps in play order. A map name picks the
// stage's description and pictures, its map-select button and its entry in the saved progress.
// The names come from the asset script's table (assets/maps.json), so that the maps the program
// offers are the maps the script makes.
#pragma once

#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

class Constants : public runtime::Object {
    RUNTIME_CLASS(Constants);

    Constants() = delete;

    static inline std::vector<std::string> maps = {
#include "MapNames.inc"
    };
};
