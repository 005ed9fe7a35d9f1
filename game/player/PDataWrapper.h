#pragma once
// The flat, saved form of the player record: sixteen short keys, in this order, each holding
// one sealed value (see SaveSeal.h and docs/save-format.md). The same text goes to the local
// preference store ("pd") and to the backend ("SaveData").

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class SaveSeal;

// A saved text that is not a JSON object at all; single values that fail are read as absent.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PDataWrapper {
    std::string id;
    std::int32_t ri = 0;
    std::int32_t ro = 0;
    std::int32_t mo = 0;
    std::int64_t nextRoTs = 0;
    std::int64_t rcdStart = 0;
    std::vector<std::string> ti_k;
    std::vector<std::int32_t> ti_v;
    std::vector<std::string> ts;
    std::string rj;  // the owned rewards' JSON text
    std::vector<std::int32_t> ttls;
    std::vector<std::int32_t> bp;
    std::string bs;
    bool iij = false;
    std::int64_t lw = 0;  // write time, backend clock
    std::string at;

    std::string ToSealedJson(const SaveSeal& seal) const;
    // Reads each key's value when it is present, in the sealed form and its tag matches;
    // otherwise that value stays empty or zero and a warning names the key. Throws
    // SaveFormatError when the text is not a JSON object.
    static PDataWrapper FromSealedJson(std::string_view text, const SaveSeal& seal);

    template <typename V>
    void VisitFields(V& v) {
        v("id", id);
        v("ri", ri);
        v("ro", ro);
        v("mo", mo);
        v("nextRoTs", nextRoTs);
        v("rcdStart", rcdStart);
        v("ti_k", ti_k);
        v("ti_v", ti_v);
        v("ts", ts);
        v("rj", rj);
        v("ttls", ttls);
        v("bp", bp);
        v("bs", bs);
        v("iij", iij);
        v("lw", lw);
        v("at", at);
    }
    bool operator==(const PDataWrapper&) const = default;
};
