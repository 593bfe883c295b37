#include "observe/observation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace tirhan {

namespace {

std::size_t EvenBudget(std::size_t budget) {
    budget = std::max<std::size_t>(budget, 2);
    return budget + budget % 2;
}

// The colour-class statistics of a sample from its counts: exact sums over the 48 classes.
void ColourStatistics(Sample& s) {
    if (s.creatures == 0) {
        return;
    }
    const double n = s.creatures;
    // The sum is a whole number well below 2^53: summed as one, it is the double sum exactly.
    std::uint64_t sum = 0;
    for (int c = 0; c < kObservedColors; ++c) {
        sum += static_cast<std::uint64_t>(c) * s.counts[c];
    }
    const double mean = static_cast<double>(sum) / n;
    double squares = 0;
    for (int c = 0; c < kObservedColors; ++c) {
        if (s.counts[c] == 0) {
            continue;  // adds +0, which changes no sum
        }
        const double d = c - mean;
        squares += d * d * s.counts[c];
    }
    s.meanColour = mean;
    s.sdColour = std::sqrt(squares / n);
}

}  // namespace

Sample PopulationSample(const World& w, Word living) {
    Sample s;
    for (Word i = 0; i < living; ++i) {
        ++s.counts[std::min<Word>(w.Creatures[i].Color, kObservedColors - 1)];
    }
    s.creatures = living;
    s.food = w.FoodStock;
    ColourStatistics(s);
    return s;
}

Word LivingCreatures(const World& w, bool lastDeathTold) {
    // The last creature's record stays, with CreatureCount 1, until the extinction notice is over.
    if (lastDeathTold && w.WorldActive == 0 && w.CreatureCount <= 1) {
        return 0;
    }
    return w.CreatureCount;
}

void PopulationEvents::Died(const World& w, DeathCause cause) {
    if (w.CreatureCount == 1) {
        lastDeathTold_ = true;  // the world ends; its record stays until the notice is over
    }
    if (cause == DeathCause::Eaten) {
        ++eaten_;
    } else {
        ++starved_;
    }
}

Sample PopulationEvents::Now(const World& w, std::uint64_t tick) const {
    Sample s = PopulationSample(w, Living(w));
    s.tick = tick;
    s.born = born_;
    s.eaten = eaten_;
    s.starved = starved_;
    return s;
}

Observation::Observation(std::size_t sampleBudget, std::size_t earlySamples)
    : earlyBudget_(std::min(earlySamples, sampleBudget / 2)),
      intervalBudget_(EvenBudget(sampleBudget - earlyBudget_)),
      budget_(intervalBudget_ + earlyBudget_),
      firstEarly_(earlyBudget_ == 0 ? 0 : std::bit_floor(earlyBudget_)) {}

void PopulationEvents::Into(ObservationRecord& r) const {
    r.born = born_;
    r.eaten = eaten_;
    r.starved = starved_;
    r.lastDeathTold = lastDeathTold_;
}

PopulationEvents PopulationEvents::From(const ObservationRecord& r) {
    PopulationEvents e;
    e.born_ = r.born;
    e.eaten_ = r.eaten;
    e.starved_ = r.starved;
    e.lastDeathTold_ = r.lastDeathTold;
    return e;
}

void Observation::Reset(const World& w) {
    started_ = true;
    startTick_ = w.TicksSinceSeeding;
    events_ = PopulationEvents();
    tick_ = 0;
    grid_ = SampleGrid{1, firstEarly_};
    history_.clear();
    history_.reserve(budget_ + 1);
    extras_ = 0;
    lastOffGrid_ = false;
    ids_.clear();
    accounts_.clear();
    selected_ = 0;
    selectedIndex_.reset();

    const Word n = events_.Living(w);
    ids_.reserve(n);
    accounts_.reserve(n);
    for (Word i = 0; i < n; ++i) {
        Account a;
        a.colour = w.Creatures[i].Color;
        ids_.push_back(NewAccount(a));
    }
    history_.push_back(Now(w));
}

void Observation::Follow(const World& w) {
    if (!started_ || ids_.size() != events_.Living(w)) {
        Reset(w);
    }
}

std::uint64_t Observation::NewAccount(const Account& a) {
    const std::uint64_t id = nextId_++;
    Account& kept = accounts_[id];
    kept = a;
    kept.holders = 1;  // itself, alive
    return id;
}

// Drops one hold on an account; an account nobody holds goes, and with it its hold on its parent.
void Observation::Release(std::uint64_t id) {
    while (id != 0) {
        const auto it = accounts_.find(id);
        if (it == accounts_.end() || --it->second.holders > 0) {
            return;
        }
        id = it->second.parent;
        accounts_.erase(it);
    }
}

void Observation::OnBorn(const World& w, Word parent, Word child) {
    if (!started_ || ids_.size() + 1 != events_.Living(w) || child != ids_.size() ||
        parent >= ids_.size()) {
        Reset(w);  // the newborn is then one of the first generation
        return;
    }
    const std::uint64_t parentId = ids_[parent];
    Account& p = accounts_.at(parentId);
    Account a;
    a.parent = parentId;
    a.bornTick = tick_ + 1;  // the tick in progress
    a.generation = p.generation + 1;
    a.colour = w.Creatures[child].Color;
    a.lineColour = p.colour;  // its colour before this division mutated it
    p.colour = w.Creatures[parent].Color;
    ++p.children;
    ++p.holders;  // the child's line runs through it
    ids_.push_back(NewAccount(a));
    events_.Born();
}

void Observation::OnDied(const World& w, Word index, DeathCause cause) {
    Follow(w);
    if (index >= ids_.size()) {
        return;
    }
    const std::uint64_t id = ids_[index];
    Account& a = accounts_.at(id);
    a.alive = false;
    a.cause = cause;
    a.deathTick = tick_ + 1;
    events_.Died(w, cause);
    ids_.erase(ids_.begin() + index);
    if (selectedIndex_) {
        if (*selectedIndex_ == index) {
            selectedIndex_.reset();
        } else if (*selectedIndex_ > index) {
            --*selectedIndex_;
        }
    }
    Release(id);
}

void Observation::OnAte(const World& w, Word index) {
    Follow(w);
    if (index < ids_.size()) {
        ++accounts_.at(ids_[index]).meals;
    }
}

void Observation::OnTickEnd(const World& w) {
    if (!started_ || ids_.size() != events_.Living(w)) {
        Reset(w);  // taken up now: this moment is tick 0
        return;
    }
    ++tick_;
    Record(w);
}

Sample Observation::Now(const World& w) const {
    return events_.Now(w, tick_);
}

// The latest tick replaces a latest sample that was off the grid; a sample on the grid stays.
void Observation::Record(const World& w) {
    if (lastOffGrid_) {
        history_.pop_back();
    }
    history_.push_back(Now(w));
    lastOffGrid_ = !grid_.Keeps(tick_);
    if (lastOffGrid_) {
        return;
    }
    events_.StartAfresh();
    if (!grid_.OnInterval(tick_)) {
        ++extras_;
    }
    ThinToBudget();
}

// The samples on the interval and the early ones off it, each within its share. With an even
// share the newest sample stays on the doubled interval; a sample the halved resolution no
// longer keeps may be the newest, which then stays as the latest, off the grid.
void Observation::ThinToBudget() {
    while (history_.size() - extras_ - (lastOffGrid_ ? 1 : 0) > intervalBudget_) {
        grid_.interval *= 2;
        Thin();
    }
    while (extras_ > earlyBudget_ && grid_.early > 0) {
        grid_.early /= 2;
        Thin();
    }
}

// Keeps the samples of the ticks the grid keeps, and the latest; a dropped sample's events go to
// the next kept sample, and those of a latest sample that falls off the grid back to the events
// since the last grid sample.
void Observation::Thin() {
    std::uint32_t born = 0, eaten = 0, starved = 0;
    std::size_t kept = 0;
    extras_ = 0;
    for (std::size_t i = 0; i < history_.size(); ++i) {
        Sample& s = history_[i];
        s.born += born;
        s.eaten += eaten;
        s.starved += starved;
        const bool latest = i + 1 == history_.size();
        if (grid_.Keeps(s.tick) || latest) {
            born = eaten = starved = 0;
            if (!latest && !grid_.OnInterval(s.tick)) {
                ++extras_;
            }
            history_[kept++] = s;
        } else {
            born = s.born;
            eaten = s.eaten;
            starved = s.starved;
        }
    }
    history_.resize(kept);
    const Sample& latest = history_.back();
    if (!lastOffGrid_ && !grid_.Keeps(latest.tick)) {
        lastOffGrid_ = true;
        events_.Add(latest.born, latest.eaten, latest.starved);
    } else if (!lastOffGrid_ && !grid_.OnInterval(latest.tick)) {
        ++extras_;
    }
}

Observation Observation::WithoutSamples() const {
    Observation copy;
    copy.earlyBudget_ = earlyBudget_;
    copy.intervalBudget_ = intervalBudget_;
    copy.budget_ = budget_;
    copy.firstEarly_ = firstEarly_;
    copy.started_ = started_;
    copy.startTick_ = startTick_;
    copy.events_ = events_;
    copy.tick_ = tick_;
    copy.grid_ = grid_;
    copy.extras_ = extras_;
    copy.lastOffGrid_ = lastOffGrid_;
    copy.ids_ = ids_;
    copy.accounts_ = accounts_;
    copy.nextId_ = nextId_;
    copy.selected_ = selected_;
    copy.selectedIndex_ = selectedIndex_;
    return copy;
}

void Observation::Restore(const Observation& withoutSamples, std::vector<Sample> history) {
    *this = withoutSamples;
    history_ = std::move(history);
    history_.reserve(budget_ + 1);
}

ObservationRecord Observation::Record() const {
    ObservationRecord r;
    r.startTick = startTick_;
    r.tick = tick_;
    r.interval = grid_.interval;
    r.early = grid_.Uniform() ? 0 : grid_.early;
    events_.Into(r);
    r.samples.reserve(history_.size());
    for (const Sample& s : history_) {
        RecordedSample kept;
        kept.tick = s.tick;
        kept.creatures = s.creatures;
        kept.food = s.food;
        kept.born = s.born;
        kept.eaten = s.eaten;
        kept.starved = s.starved;
        std::copy(s.counts.begin(), s.counts.end(), kept.counts.begin());
        r.samples.push_back(kept);
    }
    r.accounts.reserve(accounts_.size());
    for (const auto& [id, a] : accounts_) {
        r.accounts.push_back({id, a.parent, a.bornTick, a.deathTick, a.generation, a.children,
                              a.meals, a.colour, a.lineColour, a.alive,
                              a.alive ? DeathCause::Starved : a.cause});
    }
    std::sort(r.accounts.begin(), r.accounts.end(),
              [](const RecordedAccount& x, const RecordedAccount& y) { return x.id < y.id; });
    r.living = ids_;
    r.nextId = nextId_;
    r.selected = selected_;
    return r;
}

bool Observation::Adopt(const ObservationRecord& r, const World& w) {
    const PopulationEvents events = PopulationEvents::From(r);
    // A history of every tick may go on at this observation's own resolution; another keeps the
    // one it has (none, from a file of version 1).
    const SampleGrid grid{r.interval, r.interval == 1 ? firstEarly_ : r.early};
    const bool offGrid = !grid.Keeps(r.tick);
    if (r.living.size() != events.Living(w) || r.samples.size() > budget_ + (offGrid ? 1 : 0)) {
        Reset(w);
        return false;
    }
    started_ = true;
    startTick_ = r.startTick;
    tick_ = r.tick;
    grid_ = grid;
    lastOffGrid_ = offGrid;
    events_ = events;
    history_.clear();
    history_.reserve(budget_ + 1);
    for (const RecordedSample& kept : r.samples) {
        Sample s;
        s.tick = kept.tick;
        std::copy(kept.counts.begin(), kept.counts.end(), s.counts.begin());
        s.creatures = kept.creatures;
        s.food = kept.food;
        s.born = kept.born;
        s.eaten = kept.eaten;
        s.starved = kept.starved;
        ColourStatistics(s);
        history_.push_back(s);
    }
    extras_ = static_cast<std::size_t>(
        std::count_if(history_.begin(), history_.end() - (offGrid ? 1 : 0),
                      [this](const Sample& s) { return !grid_.OnInterval(s.tick); }));
    accounts_.clear();
    accounts_.reserve(r.accounts.size());
    for (const RecordedAccount& kept : r.accounts) {
        Account& a = accounts_[kept.id];
        a.parent = kept.parent;
        a.bornTick = kept.bornTick;
        a.deathTick = kept.deathTick;
        a.generation = kept.generation;
        a.children = kept.children;
        a.meals = kept.meals;
        a.holders = kept.alive ? 1 : 0;
        a.colour = kept.colour;
        a.lineColour = kept.lineColour;
        a.alive = kept.alive;
        a.cause = kept.cause;
    }
    for (const RecordedAccount& kept : r.accounts) {
        if (kept.parent != 0) {
            ++accounts_.at(kept.parent).holders;
        }
    }
    ids_ = r.living;
    nextId_ = r.nextId;
    selected_ = r.selected;
    selectedIndex_.reset();
    if (selected_ != 0) {
        ++accounts_.at(selected_).holders;
        selectedIndex_ = IndexOf(selected_);
    }
    return true;
}

void Observation::Select(const World& w, Word index) {
    Follow(w);
    ClearSelection();
    if (index >= ids_.size()) {
        return;
    }
    selected_ = ids_[index];
    ++accounts_.at(selected_).holders;
    selectedIndex_ = index;
}

void Observation::ClearSelection() {
    if (selected_ != 0) {
        Release(selected_);
    }
    selected_ = 0;
    selectedIndex_.reset();
}

std::optional<Word> Observation::SelectedIndex() const {
    return selectedIndex_;
}

std::optional<CreatureInfo> Observation::Selected() const {
    if (selected_ == 0) {
        return std::nullopt;
    }
    return Info(selected_);
}

std::optional<Word> Observation::IndexOf(std::uint64_t id) const {
    const auto it = std::find(ids_.begin(), ids_.end(), id);
    if (id == 0 || it == ids_.end()) {
        return std::nullopt;
    }
    return static_cast<Word>(it - ids_.begin());
}

std::size_t Observation::Bytes() const {
    // A node of the accounts' table: the entry, the link and the cached hash; and its bucket.
    constexpr std::size_t kNode =
        sizeof(std::pair<const std::uint64_t, Account>) + 2 * sizeof(void*);
    return sizeof(*this) + history_.capacity() * sizeof(Sample) +
           ids_.capacity() * sizeof(std::uint64_t) + accounts_.size() * kNode +
           accounts_.bucket_count() * sizeof(void*);
}

CreatureInfo Observation::InfoAt(Word index) const {
    if (index >= ids_.size()) {
        throw std::out_of_range("no living creature at index " + std::to_string(index));
    }
    return Info(ids_[index]);
}

CreatureInfo Observation::Info(std::uint64_t id) const {
    const Account& a = accounts_.at(id);
    CreatureInfo info;
    info.id = id;
    info.bornTick = a.bornTick;
    info.generation = a.generation;
    info.children = a.children;
    info.meals = a.meals;
    info.alive = a.alive;
    if (!a.alive) {
        info.cause = a.cause;
        info.deathTick = a.deathTick;
    }
    info.ancestorColours.reserve(a.generation);
    for (const Account* line = &a; line->parent != 0; line = &accounts_.at(line->parent)) {
        info.ancestorColours.push_back(line->lineColour);
    }
    std::reverse(info.ancestorColours.begin(), info.ancestorColours.end());
    return info;
}

}  // namespace tirhan
