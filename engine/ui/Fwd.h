#pragma once
// Forward declarations of the interface toolkit, for headers that only pass widgets around.

namespace engine::ui {
class Widget;
class UiRoot;
class UiSystem;
class Panel;
class Label;
class Sprite;
class TextureWidget;
class Texture;
class Button;
class ProgressBar;
class Slider;
class ScrollView;
class ScrollBar;
class InputField;
class TypeWriter;
class WidgetPool;
class WorldAnchor;
class DrawList;
struct PointerEvent;
struct Rect;
} // namespace engine::ui
