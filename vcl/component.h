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

    // True while a window description is being read into the component: work that depends on
    // several properties at once (a label's size, a control's font) waits until it is all read.
    bool Loading() const { return loading_; }
    void BeginLoading() { loading_ = true; }
    // The description has been read: Loading ends and the waiting work is done.
    virtual void Loaded() { loading_ = false; }

protected:
    // Destroys the owned components, last made first; for owners that must outlive their parts' teardown.
    void DestroyComponents();

private:
    TComponent* owner_;
    bool loading_ = false;
    std::vector<std::unique_ptr<TComponent>> components_;
};

}  // namespace vcl
