// The form converter: turns a text form description (FormText.h) into the binary form stream
// (FormStream.h) that the program embeds as a resource, or into the code made from it
// (FormCode.h).
//
// Usage: formconv [--controls | --plain-qt] <input.form> <output>
//   (no option)  the binary form stream
//   --controls   the header of the form class's controls and handlers
//   --plain-qt   the header that makes the window in plain Qt Widgets

#include "tools/formconv/FormCode.h"
#include "tools/formconv/FormText.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::uint8_t> Output(std::string_view mode, const std::string& text, const std::string& sourceName)
{
    if (mode.empty())
        return ConvertFormText(text);
    const TFormText form = ParseFormText(text);
    const std::string code =
        mode == "--controls" ? FormControlsHeader(form, sourceName) : PlainQtWindowHeader(form, sourceName);
    return std::vector<std::uint8_t>(code.begin(), code.end());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc == 4 ? argv[1] : "";
    if ((argc != 3 && argc != 4) || (argc == 4 && mode != "--controls" && mode != "--plain-qt")) {
        std::fprintf(stderr, "usage: %s [--controls | --plain-qt] <input.form> <output>\n", argv[0]);
        return 2;
    }
    const char* inputName = argv[argc - 2];
    const char* outputName = argv[argc - 1];
    std::ifstream input(inputName, std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "%s: cannot be read\n", inputName);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    try {
        const auto bytes = Output(mode, text, std::filesystem::path(inputName).filename().string());
        std::ofstream output(outputName, std::ios::binary | std::ios::trunc);
        output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        output.close();
        if (!output) {
            std::fprintf(stderr, "%s: cannot be written\n", outputName);
            std::remove(outputName);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", inputName, error.what());
        return 1;
    }
    return 0;
}
