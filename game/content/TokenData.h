#pragma once
// A playing token of the title content: free for everyone or premium (sold for money).

#include <cstdint>
#include <string>

struct TokenData {
    std::string tokenSlug;
    std::string spriteName;
    std::string objName;  // the token's 3D model
    bool isPremium = false;
    std::int32_t price = 0;

    template <typename V>
    void VisitFields(V& v) {
        v("tokenSlug", tokenSlug);
        v("spriteName", spriteName);
        v("objName", objName);
        v("isPremium", isPremium);
        v("price", price);
    }
};
