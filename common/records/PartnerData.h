#pragma once
// One partner of the title content: whose content fills a tile, its links, texts, quizzes and
// pictures. A plain value record; the game's content model lists them and the backend's store
// catalogue carries one with each item, so both sides share the type.

#include <string>

namespace common::records {

struct PartnerData {
    std::string code;  // equals the code of the partner's tile
    std::string brandName;
    std::string type;  // "video", "A", "B" or "C"
    std::string logoSrc;
    std::string brandDesc;
    std::string link_IG;
    std::string link_FB;
    std::string link_YT;
    std::string link_EStore;
    std::string link_Website;
    std::string headerImgSrc;
    std::string lvl1_ImgSrc;
    std::string lvl1_WriteUp;
    std::string lvl1_QuizId;  // empty: no quiz
    std::string lvl2_ContentSrc;
    std::string lvl2_WriteUp;
    std::string lvl2_QuizId;
    std::string lvl3_ImgSrc;
    std::string atlasName;
    std::string lvl1_jHeader;
    std::string lvl2_jHeader;
    std::string lvl3_jHeader;

    template <typename V>
    void VisitFields(V& v) {
        v("code", code);
        v("brandName", brandName);
        v("type", type);
        v("logoSrc", logoSrc);
        v("brandDesc", brandDesc);
        v("link_IG", link_IG);
        v("link_FB", link_FB);
        v("link_YT", link_YT);
        v("link_EStore", link_EStore);
        v("link_Website", link_Website);
        v("headerImgSrc", headerImgSrc);
        v("lvl1_ImgSrc", lvl1_ImgSrc);
        v("lvl1_WriteUp", lvl1_WriteUp);
        v("lvl1_QuizId", lvl1_QuizId);
        v("lvl2_ContentSrc", lvl2_ContentSrc);
        v("lvl2_WriteUp", lvl2_WriteUp);
        v("lvl2_QuizId", lvl2_QuizId);
        v("lvl3_ImgSrc", lvl3_ImgSrc);
        v("atlasName", atlasName);
        v("lvl1_jHeader", lvl1_jHeader);
        v("lvl2_jHeader", lvl2_jHeader);
        v("lvl3_jHeader", lvl3_jHeader);
    }

    bool operator==(const PartnerData&) const = default;
};

}  // namespace common::records
