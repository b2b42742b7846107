// Small owning wrappers for GObject references, GError and g_free'd strings.
#pragma once

#include <glib-object.h>
#include <glib.h>

#include <memory>
#include <utility>

namespace tovik::fw::gtk {

// Sole owner of one reference. It adds none itself, so a borrowed pointer needs g_object_ref
// before it is wrapped.
template <typename T>
class g_object_ptr {
public:
    g_object_ptr() = default;
    // Takes ownership of one reference.
    explicit g_object_ptr(T* ptr) : ptr_(ptr) {}
    ~g_object_ptr() { reset(); }
    g_object_ptr(const g_object_ptr&) = delete;
    g_object_ptr& operator=(const g_object_ptr&) = delete;
    g_object_ptr(g_object_ptr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    g_object_ptr& operator=(g_object_ptr&& other) noexcept {
        // Without this check, moving an object onto itself would release the reference it should
        // keep.
        if (this != &other) {
            reset();
            ptr_ = std::exchange(other.ptr_, nullptr);
        }
        return *this;
    }

    T* get() const noexcept { return ptr_; }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }
    void reset() {
        // The member is cleared before the unref, so code that runs during finalization finds the
        // wrapper already empty.
        if (ptr_) g_object_unref(std::exchange(ptr_, nullptr));
    }

private:
    T* ptr_ = nullptr;
};

// unique_ptr skips its deleter for null, so a call that set no error needs no special case.
struct g_error_deleter {
    void operator()(GError* e) const { g_error_free(e); }
};
using g_error_ptr = std::unique_ptr<GError, g_error_deleter>;

struct g_free_deleter {
    void operator()(void* p) const { g_free(p); }
};
using g_char_ptr = std::unique_ptr<gchar, g_free_deleter>;

struct g_bytes_deleter {
    void operator()(GBytes* b) const { g_bytes_unref(b); }
};
using g_bytes_ptr = std::unique_ptr<GBytes, g_bytes_deleter>;

}  // namespace tovik::fw::gtk
