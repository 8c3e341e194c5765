// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "phrases/category_flags.h"
#include "phrases/random_source.h"
#include "storage/data_paths.h"

class ScafflePhrase;

// Where the flow gets its phrases from. Texts are Windows-1252 bytes as stored. Each call may
// throw PhraseDataError; the last pick stays in place then.
class PhraseSource {
  public:
    virtual ~PhraseSource() = default;
    virtual void NewPhrase() = 0;
    virtual std::string GetPhrase() const = 0;
    virtual std::string GetCategory() const = 0;
    // A pick among the phrases for which isUnwanted is false, with the odds of a plain pick;
    // false when there is none.
    virtual bool NewPhraseExcept(const std::function<bool(std::string_view)>& isUnwanted) = 0;
};

// The phrases of the data files, drawn by a ScafflePhrase. It is created by the first pick and
// kept.
class ScafflePhraseSource : public PhraseSource {
  public:
    ScafflePhraseSource(DataPaths paths, const CategoryFlags& flags, RandomSource& random);
    ~ScafflePhraseSource() override;

    void NewPhrase() override;
    std::string GetPhrase() const override;
    std::string GetCategory() const override;
    bool NewPhraseExcept(const std::function<bool(std::string_view)>& isUnwanted) override;

  private:
    DataPaths paths_;
    const CategoryFlags& flags_;
    RandomSource& random_;
    std::unique_ptr<ScafflePhrase> phrase_;
};
