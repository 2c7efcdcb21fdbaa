// The texts and ids of the errors the display layer and the framework raise, kept in one place so
// that every raiser throws exactly the same words. Each raiser checks its own condition.
#pragma once

#include <cstdint>
#include <string_view>

namespace heron::errors::messages {

struct Known {
    int32_t id;
    std::string_view text;
};

// heron::errors::TypeError
inline constexpr Known nullChild{2007, "Error #2007: Parameter child must be non-null."};
inline constexpr Known nullTransform{0, "Parameter transform must be non-null."};
inline constexpr Known nullText{2007, "Error #2007: Parameter text must be non-null."};
// heron::errors::ArgumentError
inline constexpr Known childOfItself{2024, "Error #2024: An object cannot be added as a child of itself."};
// Not raised by name elsewhere: adding a container's own ancestor would close a cycle.
inline constexpr Known childIsAncestor{0, "An object cannot be added as a child of one of its own descendants."};
inline constexpr Known stageAsChild{3783, "Error #3783: A Stage object cannot be added as the child of another object."};
inline constexpr Known triangleVertices{0, "Not enough vertices to close a triangle."};
inline constexpr Known invalidParameter{0, "One of the parameters is invalid."};
// heron::errors::Error
inline constexpr Known loaderMethod{2069, "Error #2069: The Loader class does not implement this method."};
inline constexpr Known backbufferNotConfigured{0, "Context3D backbuffer has not been configured"};
inline constexpr Known wrapBadEnum{0, "wrap bad enum"};
inline constexpr Known mipFilterBadEnum{0, "mipfiter bad enum"};
inline constexpr Known sampleBufferSize{
    0, "To be consistent with quarnel the listener function registered to SampleDataEvent has to provide between "
       "2048 and 8192 samples."};
// heron::errors::EOFError
inline constexpr Known endOfFile{2030, "End of file was encountered"};

// Not an error object: the container throws this text followed by the index as a plain string.
inline constexpr std::string_view invalidIndexPosition = "Invalid index position ";

}  // namespace heron::errors::messages
