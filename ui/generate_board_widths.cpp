// SPDX-License-Identifier: MIT
// Writes the widths of the board's font as a C++ source for scaffle-pack, measured on the
// game's own board canvas, so that the tool lays out a phrase as the board does.
// Usage: scaffle_generate_board_widths OUTPUT.cpp
#include <QApplication>
#include <QFontInfo>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "phrases/text_encoding.h"
#include "ui/board_canvas.h"
#include "ui/twips.h"

namespace {

std::string Character(int byte) {
    return Cp1252ToUtf8(std::string(1, static_cast<char>(byte)));
}

std::string Number(double value) {
    char number[32];
    std::snprintf(number, sizeof number, "%.4ff", value);
    return number;
}

void WriteRow(std::ostream& out, const char* name, const float (&values)[256]) {
    out << "    /* " << name << " */ {";
    for (int i = 0; i < 256; ++i)
        out << (i % 8 == 0 ? "\n        " : " ") << Number(values[i]) << ",";
    out << "\n    },\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: scaffle_generate_board_widths OUTPUT.cpp\n";
        return 2;
    }
    // Measuring needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BoardCanvas board;
    const QString family = QFontInfo(board.font()).family();
    if (family != QStringLiteral("Liberation Serif")) {
        std::cerr << "scaffle_generate_board_widths: the board's font resolves to \""
                  << family.toStdString()
                  << "\", not Liberation Serif; install fonts-liberation2 (scripts/deps)\n";
        return 1;
    }

    float advance[256] = {}, before[256] = {}, after[256] = {};
    const float space = board.TextWidth(" ");
    for (int byte = 0x20; byte < 256; ++byte) {
        if (byte == 0x7F)
            continue;
        const std::string c = Character(byte);
        advance[byte] = board.TextWidth(c);
        before[byte] = board.TextWidth(c + " ") - advance[byte] - space;
        after[byte] = board.TextWidth(" " + c) - space - advance[byte];
    }
    board.SetCurrentY(0);
    board.PrintLine("");
    const float lineHeight = board.CurrentY();
    const double drawingWidth = PixelsToTwips(BoardCanvas::kWidth - 2 * BoardCanvas::kBorder);

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Made by ui/generate_board_widths.cpp from the board canvas in "
        << family.toStdString() << "; do not edit.\n"
        << "#include \"tools/scaffle_pack/board_fit.h\"\n\n"
        << "const BoardFontWidths kBoardFontWidths = {\n"
        << "    " << Number(drawingWidth) << ",\n"
        << "    " << Number(lineHeight) << ",\n";
    WriteRow(out, "advance", advance);
    WriteRow(out, "kernBeforeSpace", before);
    WriteRow(out, "kernAfterSpace", after);
    out << "};\n";
    out.close();
    if (!out) {
        std::cerr << "scaffle_generate_board_widths: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
