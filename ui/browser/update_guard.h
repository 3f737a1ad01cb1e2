#pragma once
// Sets a view's guard flag for the length of a scope, so that the view ignores
// requests from the views it is itself updating.
namespace vkz::browser {

class UpdateGuard {
 public:
  explicit UpdateGuard(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~UpdateGuard() { flag_ = was_; }
  UpdateGuard(const UpdateGuard&) = delete;
  UpdateGuard& operator=(const UpdateGuard&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace vkz::browser
