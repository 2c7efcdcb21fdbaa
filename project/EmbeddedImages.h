// The framework's default pictures, stored in the executable's resources: each class decodes
// its resource into a new image, whatever size or fill its creator asks for. The asset library
// makes them by name for the manifest entries that name them.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "wren/graphics/Image.h"

class __ASSET__finch_images_logo_default_png : public wren::graphics::Image {
    RUNTIME_CLASS(__ASSET__finch_images_logo_default_png);

    __ASSET__finch_images_logo_default_png();

    static std::string resourceName;
};

class __ASSET__finch_images_ui_button_png : public wren::graphics::Image {
    RUNTIME_CLASS(__ASSET__finch_images_ui_button_png);

    __ASSET__finch_images_ui_button_png();

    static std::string resourceName;
};

class __ASSET__finch_images_transitions_circle_png : public wren::graphics::Image {
    RUNTIME_CLASS(__ASSET__finch_images_transitions_circle_png);

    __ASSET__finch_images_transitions_circle_png();

    static std::string resourceName;
};

class __ASSET__finch_images_transitions_diagonal_gradient_png : public wren::graphics::Image {
    RUNTIME_CLASS(__ASSET__finch_images_transitions_diagonal_gradient_png);

    __ASSET__finch_images_transitions_diagonal_gradient_png();

    static std::string resourceName;
};

class __ASSET__finch_images_transitions_diamond_png : public wren::graphics::Image {
    RUNTIME_CLASS(__ASSET__finch_images_transitions_diamond_png);

    __ASSET__finch_images_transitions_diamond_png();

    static std::string resourceName;
};

class __ASSET__finch_images_transitions_square_png : public wren::graphics::Image {
    RUNTIME_CLASS(__ASSET__finch_images_transitions_square_png);

    __ASSET__finch_images_transitions_square_png();

    static std::string resourceName;
};
