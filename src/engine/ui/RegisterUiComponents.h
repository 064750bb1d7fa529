#pragma once
// Registers every UI component type with engine::ComponentRegistry under its class name ("RectTransform",
// "Image", "Button", ...). Safe to call more than once.
namespace engine {

void RegisterUiComponents();

}  // namespace engine
