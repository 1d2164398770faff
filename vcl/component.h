// The root of the component tree: an owner keeps its components and destroys them with itself.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vcl {

// The root of every class that is handed around as an event's Sender.
class TObject {
public:
    virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner = nullptr) : owner_(AOwner) {}
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)).get(); }
    // The owned component of that name (case ignored), or null.
    TComponent* FindComponent(const std::string& name) const;

    // Creates a component owned by this one; it lives until this one is destroyed.
    template <class T, class... Args>
    T& Make(Args&&... args) {
        auto made = std::make_unique<T>(this, std::forward<Args>(args)...);
        T& ref = *made;
        components_.push_back(std::move(made));
        return ref;
    }

    std::string Name;

protected:
    // Destroys the owned components, last made first; for owners that must outlive their parts' teardown.
    void DestroyComponents();

private:
    TComponent* owner_;
    std::vector<std::unique_ptr<TComponent>> components_;
};

}  // namespace vcl
