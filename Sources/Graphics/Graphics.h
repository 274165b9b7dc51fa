#pragma once
// The graphics renderer: the state of every on-air graphic of the program (lower third,
// banner, side panel, ticker, logo, name tags, overlay slots, viewer comment, captions), the
// sprite cache of their painted pictures and the per-frame drawing over the program. One
// shared instance, bound once to the engine; main thread only.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QRectF>
#include <nlohmann/json.hpp>

#include "Engine/Picture.h"
#include "Graphics/Canvas/GFont.h"
#include "Graphics/SpriteCache.h"
#include "Model/Scene.h"
#include "Model/Studio.h"

using json = nlohmann::json;

class Engine;
class GCanvas;
class GfxGPU;
class RenderPass;
class CommandBuffer;
class GpuTexture;
class StingerPlayer;

class Graphics {
 public:
  // How long an overlay slot takes to fade in or out.
  static constexpr double kSlotMs = 450;

  struct G {
    json j = json::object();
    bool on = false;
    double t0 = 0;
  };
  struct Slot {
    json layer = json::object();
    bool on = false;
    double t0 = 0;
  };
  struct CaptionState {
    std::vector<std::pair<std::string, double>> lines;
    std::optional<json> style;
  };
  // What every layer of one frame's drawing gets.
  struct Frame {
    RenderPass& pass;
    CommandBuffer& cb;
    GfxGPU& gpu;
    Engine& engine;
    GpuTexture& target;
    double now, W, H, u;
  };
  // The layers bottom to top; each slot is filled by its owner and asked on every pass.
  enum class Layer { stingerFrame, overlaySlots, sidePanel, captions, lowerThird, viewers, comment, tickerBannerLogo, quiz, bingo,
                     games, replay };
  static constexpr size_t kLayers = 12;
  // The lower-third painter: canvas, design, settings, left, bottom, scale, width limit.
  using LowerPainter = std::function<void(GCanvas&, const std::string&, const json&, double, double, double, double)>;

  static Graphics& shared();
  Graphics();
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  G lower, banner, side, ticker, logo, comment;
  double sideTextT0 = 0;
  // The side panel's other clocks (Side/SideTiming.h): the side it glides away from and since
  // when (0: no glide), and when the shown point last moved on.
  std::pair<std::string, double> sidePosFrom{"right", 0};
  double sidePointT0 = 0;
  // The panel's width share gliding from `from` to `to` since t0 (0: at rest), and the shape it
  // changes from since when (0: no change runs).
  struct SideWidth {
    double from = 1.0 / 3, to = 1.0 / 3, t0 = 0;
  };
  SideWidth sideWidth;
  std::pair<std::string, double> sideShapeFrom{"plain", 0};
  // The "side" style's text layout: every word, its lines in pages and the page on show.
  struct SideFitL {
    std::string key;
    GFont font;
    double lh = 0, pad = 0;
    std::vector<std::string> words;
    std::vector<std::vector<std::vector<int>>> pages;
    std::vector<std::vector<int>> lines;
    int pageStart() const { return lines.empty() || lines.front().empty() ? 0 : lines.front().front(); }
  };
  std::optional<SideFitL> sideFit;
  std::optional<std::pair<SideFitL, double>> sideFitPrev;  // fading out since
  // The program picture copied before the push draws it back moved or shrunk.
  TexturePtr sideScratch;
  // The panel's looping background video, a private muted picture.
  struct SideVideo {
    std::string path;
    PicturePtr src;
  };
  std::optional<SideVideo> sideVideo;
  std::map<std::string, G> tags;
  json lowerTemplates = json::array();
  std::string ltTarget = "full";
  json stingers = json::array();
  std::optional<std::string> stingerId;
  // The player of the selected stinger, for the life of the renderer.
  std::unique_ptr<StingerPlayer> stinger;
  std::vector<std::function<void()>> onChange;
  std::string fingerprint;
  // The overlay slots, in the order they first went on (Qt takes the plainer name as a keyword).
  std::vector<std::pair<std::string, Slot>> overlays;
  CaptionState cap;
  std::pair<bool, std::optional<long>> viewerBadge{false, std::nullopt};
  std::optional<std::string> editing;
  SpriteCache sprites;

  // Seams other subsystems fill; empty ones do nothing.
  std::array<std::function<void(const Frame&)>, kLayers> layers;
  std::function<void(const Frame&)>& layer(Layer l) { return layers[size_t(l)]; }
  std::function<double(double now, double u)> inset;  // the bottom band of the ticker and banner
  std::function<bool(double now)> sideActive;
  std::function<void(const std::string& text, const std::string& kind)> toast;
  std::function<void()> scriptureOff, studyOff;                   // the side panel's other owners
  // The countdown sources' toggles, set by the countdowns when they land; "countdown" and
  // "gfx:countdown" are registered only from then on, so their menu items stay greyed until.
  void setCountdowns(std::function<std::vector<std::function<void()>>()> toggles);
  std::function<bool()> replayPlaying;
  // Whether an overlay slot's source is an automatic card that is between appearances.
  std::function<bool(const std::string& sourceId)> cardHidden;
  static LowerPainter gfxDrawLT;

  // The frame clock in milliseconds: the engine's frame time, else the monotonic clock.
  double ms() const;
  void install(Engine& engine);
  Engine* engine() const;

  // Control operations.
  void setGfx(const std::string& kind, const json& d);
  void setLower(const json& d);
  void setSideText(const std::string& text, const std::optional<std::string>& sub = std::nullopt);
  void toggleSide();
  void setCaption(const std::optional<std::string>& text, const std::optional<json>& style = std::nullopt);
  void showComment(const std::string& author, const std::string& text);
  void hideComment();
  void setViewerBadge(bool on, std::optional<long> count);
  bool slotOn(const std::string& id) const;
  void setSlot(const std::string& id, const std::optional<json>& layer);
  void setTag(const std::string& sourceId, json change);
  void clearAll();
  void toggleCountdowns();
  // The stinger list (GraphicsStingers.cpp): add selects the new clip; removing the selected
  // one selects the clip that moved into its place.
  void addStinger(const std::string& path);
  void selectStinger(const std::optional<std::string>& id);
  void removeStinger(const std::string& id);
  void setStingerCut(double ms);
  const json* selectedStinger() const;
  // Puts saved template `index` on air at the lower-third target, or takes it off when it shows.
  void fireTemplate(long index);

  // The "--gfx-" launch switches of check runs; nothing without them (GraphicsTestHooks.cpp).
  void runTestHooks(Engine& engine);
  // Dialogs that "--gfx-dialog <name>[:<argument>]" opens, registered by the views that own them.
  std::map<std::string, std::function<void(const std::string& argument)>> dialogs;

  // The show record and its restore.
  json toJSON() const;
  void reloadFromShow();
  void reloadFromShow(const Studio& studio, const std::function<bool(const std::string&)>& hasSource);
  static std::string identity(const Studio& studio);

  // Frame drawing.
  bool needsPass(double now) const;
  // The side panel's slide and word visibilities at a time, none once it has left; whether it
  // must be drawn (GraphicsSide.cpp).
  struct SideState {
    double p;
    std::vector<double> words;
  };
  std::optional<SideState> sideState(double t) const;
  bool sideIsActive(double t) const;
  // Readings of the side element (GraphicsSide.cpp): its style and shape as drawn, the words
  // the reveal animates (the page on show for a paged "side" text), the width share at a
  // time, the page asked for.
  std::string sideStyle() const;
  std::string sideShape() const;
  std::vector<std::string> sideWords() const;
  double sideWidthAt(double t) const;
  long sidePage() const;
  // A size or shape change glides while the panel is on and jumps while it is off.
  void setSideSize(const std::string& stage);
  void setSideShape(const std::string& shape);
  // Stamps the width and shape clocks for a change of the side element (part of setGfx).
  void sideClocks(const json& change);
  // Whether the background video is the one already on program (then the push leaves the
  // picture where it is); the scene reflow answers it, false until it exists.
  std::function<bool()> sideVideoOnProgram;
  // Once per engine tick: plays, swaps or parks the panel's background video.
  void sideBgTick(double hostTime);

  // The panel background (Side/SidePanelBg.cpp): grid, colour, picture or video in `dst`,
  // less a leaning inner edge and a rounded hole, with a dark line along the inner edge.
  struct PanelCut {
    double lean = 0;  // how far the inner edge moves in from top to bottom
    QRectF hole;      // panel pixels; empty for none
    double holeR = 0;
    bool left = false;
  };
  void drawPanelBg(const Frame& f, const QRectF& dst, double u, double alpha, const PanelCut& cut, bool edgeLine);
  // One word's picture, painted once on the sprite worker; none until it is painted.
  struct WordTex {
    const GpuTexture* tex;
    std::string name;
    double w, h, padL;
  };
  std::optional<WordTex> wordTex(const std::string& text, const GFont& font, const std::string& colour, double letterSpacing);
  // The "side" style's geometry for a frame and its layout, kept in `sideFit` (Side/SideLayout.cpp).
  struct SideLayout {
    double insetL, insetR, maxW, tagH, quoteH, subH, subSize, k;
    GFont tagFont, quoteFont;
    std::string tag, sub;
  };
  SideLayout sideLayout(double W, double H, double now);
  // The styles' painters (Side/SideDraw.cpp, Side/SideBlocks.cpp) and the template text of the
  // band and corner styles, a sprite of w x h with the text set in `rect`.
  void drawSideStyle(const Frame& f);
  void drawPoints(const Frame& f);
  void drawBlock(const Frame& f);
  const GpuTexture* templateText(const std::string& name, int w, int h, const QRectF& rect, const SideState& st, double u,
                                 double size);
  // Before the graphics pass: the "band" and "corner" styles move or shrink the program picture
  // itself (Side/SidePush.cpp).
  void sidePush(CommandBuffer& cb, GpuTexture& target, GfxGPU& gpu, double t);
  // The side panel over the program (Side/SideReveal.cpp): the "reveal" style's bar and text
  // progress at a time, and the accent it draws in.
  void drawSide(const Frame& f);
  void drawReveal(const Frame& f);
  std::pair<double, double> revealProgress(double now) const;
  static std::string sideAccent(const std::string& templateId);
  bool extrasActive(double now) const;
  void draw(CommandBuffer& cb, GpuTexture& target);
  void drawAll(const Frame& f);
  void drawTags(CommandBuffer& cb, GpuTexture& target, const Scene* scene);
  // Where the lower third lands for a frame (sprite rectangle, sprite size), for its tests.
  struct LowerBox {
    double L, margin, bw, spriteW, spriteH, x, y, avail;
  };
  std::optional<LowerBox> lowerBox(double now, double W, double H) const;
  static double lowerVisibility(const G& g, double now);
  // The ticker, banner and logo (GraphicsGfx.cpp); the bottom band the first two take.
  void drawGfx(const Frame& f);
  double gfxInset(double now, double u) const;
  double tickerProgress(double now) const;
  // Values read from the elements, kept in range: speed 1..20 (1 when not above 0), size
  // 12 when not above 0, at most 100 per cent.
  static double tickerSpeed(const json& d);
  static double logoSize(const json& d);
  // The widest slice of the ticker line one sprite holds on this GPU.
  static int tickerChunk(const GfxGPU& gpu);
  // Captions, viewer badge, comment card and replay plate (GraphicsAudience.cpp).
  void drawCaptions(const Frame& f);
  void drawViewers(const Frame& f);
  void drawComment(const Frame& f);
  // The replay buffer's drawing calls this last, over the replayed picture.
  void replayBadge(const Frame& f);
  // The default caption style merged with the "captions" dictionary of the ui settings.
  static json captionStyle();
  // The caption font size at 1080 lines: 12 to 200, else 46.
  static double captionSize(const json& style);
  static std::string viewerText(long count);
  // Word wrapping by characters (graphemes); past maxLines the last kept line ends in "…".
  static std::vector<std::string> wrapComment(const std::string& text, size_t width, size_t maxLines);

  // Test hook: waits until every queued sprite paint has been swapped in.
  static bool waitForPaints(double seconds = 5) { return shared().sprites.waitForPaints(seconds); }

 private:
  void changed();
  void apply(G& g, json d);
  // Takes "on" out of a change; a Boolean that differs switches the element and stamps t0.
  void takeOn(G& g, json& d);
  Slot* slot(const std::string& id);
  void drawSlots(const Frame& f);
  void drawLower(const Frame& f);
  void drawStinger(const Frame& f);
  void drawTicker(const Frame& f);
  void drawBanner(const Frame& f);
  void drawLogo(const Frame& f);
  // Draws a sprite at its own size at (x, y), marking it read by this frame.
  void blit(const Frame& f, const std::string& name, const GpuTexture* tex, double x, double y, double alpha);
  // Registers "gfx:clear" for this renderer, and the countdown ids once there are countdowns
  // (part of `install`).
  void registerActions();
  void registerCountdowns();
  std::function<std::vector<std::function<void()>>()> countdowns_;  // each toggles one countdown
  std::weak_ptr<Engine*> engine_;
  bool installed_ = false;
  std::shared_ptr<Graphics*> self_ = std::make_shared<Graphics*>(this);  // what the actions hold weakly
};

// Values of `over` laid onto `base` (theirs win on a clash).
json gfxMerged(json base, const json& over);
// A dictionary as fingerprint text: sorted JSON with invalid UTF-8 replaced.
std::string gfxFingerprint(const json& d);
