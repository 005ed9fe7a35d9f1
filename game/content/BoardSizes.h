#pragma once
// The side length of each board (tiles per side, both corners counted), from the content file
// content/boards.json. The board scene reads it to lay out the partner boards; a board of side
// length n has 4(n - 1) tiles.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct BoardSize {
    std::string slug;
    std::int32_t sideLength = 0;

    template <typename V>
    void VisitFields(V& v) {
        v("slug", slug);
        v("sideLength", sideLength);
    }
};

struct BoardSizes {
    std::vector<BoardSize> boards;

    // Throws ContentError naming the faulty key.
    static BoardSizes FromJsonText(std::string_view json);
    // 0 for a slug not listed.
    std::int32_t SideLengthOf(std::string_view slug) const;

    template <typename V>
    void VisitFields(V& v) {
        v("boards", boards);
    }
};
