// The form converter: turns a text form description (FormText.h) into the binary form stream
// (FormStream.h) that the program embeds as a resource.
//
// Usage: formconv <input.form> <output>

#include "tools/formconv/FormText.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <input.form> <output>\n", argv[0]);
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    try {
        const auto stream = ConvertFormText(text);
        std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
        output.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
        output.close();
        if (!output) {
            std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
            std::remove(argv[2]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s:%s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
