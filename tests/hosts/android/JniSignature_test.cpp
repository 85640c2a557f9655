// The signatures the bridge passes, and the ones it refuses rather than guess at.
#include <gtest/gtest.h>

#include "android/JniSignature.h"

using android::JniType;
using android::parseJniSignature;

TEST(JniSignature, TheGamesSignatures) {
    struct Case {
        const char* text;
        std::vector<JniType> parameters;
        JniType result;
    };
    // Each primitive is one letter, so IFDZJ reads as int, float, double, boolean and long, in
    // that order.
    const Case cases[] = {
        {"()V", {}, JniType::Void},
        {"()Z", {}, JniType::Boolean},
        {"(I)V", {JniType::Int}, JniType::Void},
        {"(Ljava/lang/String;)V", {JniType::String}, JniType::Void},
        {"(IFDZJ)Ljava/lang/String;",
         {JniType::Int, JniType::Float, JniType::Double, JniType::Boolean, JniType::Long},
         JniType::String},
    };
    for (const Case& c : cases) {
        auto sig = parseJniSignature(c.text);
        // Fatal, because the checks below dereference the result.
        ASSERT_TRUE(sig) << c.text;
        EXPECT_EQ(sig->parameters, c.parameters) << c.text;
        EXPECT_EQ(sig->result, c.result) << c.text;
    }
}

TEST(JniSignature, RefusesWhatItCannotPass) {
    // Among these are void as a parameter, a missing bracket, two results, an array, a class other
    // than String, a class name without its semicolon and an unknown type letter.
    for (const char* text :
         {"", "V", "()", "(V)V", "(I", "()VV", "([I)V", "(Ljava/lang/Object;)V", "(Ljava/lang/String)V", "()Q"})
        EXPECT_FALSE(parseJniSignature(text)) << text;
}
