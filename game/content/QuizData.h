#pragma once
// One quiz of the title content: a question, its options and the index of the right one.

#include <cstdint>
#include <string>
#include <vector>

struct QuizData {
    std::string quizID;
    std::string q;
    std::vector<std::string> opts;
    std::int32_t a = 0;  // zero-based index of the correct option

    QuizData() = default;
    // A quiz made in code (test fixtures) has no id.
    QuizData(std::string question, std::vector<std::string> options, std::int32_t answerIndex)
        : q(std::move(question)), opts(std::move(options)), a(answerIndex) {}

    const std::string& question() const { return q; }
    // A new list: callers may shuffle or change it freely.
    std::vector<std::string> options() const { return opts; }
    std::int32_t ansIdx() const { return a; }

    template <typename V>
    void VisitFields(V& v) {
        v("quizID", quizID);
        v("q", q);
        v("opts", opts);
        v("a", a);
    }
};
