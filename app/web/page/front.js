// Brawlnova's page: loads the game module, keeps its data folder in the browser's
// storage, drives a frame per animation frame and paints the frame's commands on a
// Canvas 2D at the device's pixel ratio; touch, mouse, keyboard, game pads and sound.
"use strict";

(function () {
  const VERSION = "%VERSION%";
  const DATA = "/data";
  const canvas = document.getElementById("game");
  const ctx = canvas.getContext("2d", { alpha: false });
  const FONT = '"DejaVu Sans", Verdana, Arial, sans-serif';
  const stats = { bootMs: 0, firstFrameMs: 0, paintMs: [], frames: 0, syncs: 0, syncMs: [], soundSeconds: 0 };
  window.brawlnova = { stats, version: VERSION };

  // ---- the page's own texts, in the language the player chose in the game (remembered
  // here for the next visit), else the browser's, else the game's default ----
  const LANGUAGE_KEY = "brawlnova-language";
  const languages = window.brawlnovaTexts || [];
  const fallback = languages.find((l) => l.default) || languages[0];
  function remembered() {
    try { return localStorage.getItem(LANGUAGE_KEY); } catch (e) { return null; }
  }
  function browserLanguage() {
    const code = String(navigator.language || "").toLowerCase().split(/[-_]/)[0];
    return languages.find((l) => l.locales.includes(code));
  }
  let language = languages.find((l) => l.name === remembered()) || browserLanguage() || fallback;
  function text(name) {
    return (language && language.texts[name]) || (fallback && fallback.texts[name]) || "";
  }
  function showTexts() {
    if (language && language.locales.length) document.documentElement.lang = language.locales[0];
    for (const element of document.querySelectorAll("[data-text]")) element.textContent = text(element.dataset.text);
  }
  // The game says which language the player chose, at the first start or in the options.
  function languageChosen(name) {
    const chosen = languages.find((l) => l.name === name);
    if (!chosen) return;
    try { localStorage.setItem(LANGUAGE_KEY, name); } catch (e) { }
    if (chosen !== language) { language = chosen; showTexts(); }
  }
  showTexts();

  function show(id, message) {
    for (const page of document.querySelectorAll(".page")) if (page.id !== "turn") page.classList.remove("shown");
    if (id) document.getElementById(id).classList.add("shown");
    if (id === "failed" && message) document.getElementById("failed-text").textContent = message;
  }

  // ---- text, measured and drawn by the browser ----
  const measureCanvas = typeof OffscreenCanvas === "function" ? new OffscreenCanvas(8, 8) : document.createElement("canvas");
  const measureCtx = measureCanvas.getContext("2d");
  function fontOf(size, bold) { return (bold ? "bold " : "") + size + "px " + FONT; }
  function measure(text, size, bold) {
    measureCtx.font = fontOf(size, bold);
    return measureCtx.measureText(text).width;
  }
  // A white line of text as a coverage mask in the module's memory, for the text shapes of pictures.
  function textMask(module, text, size, bold, widthAt, heightAt) {
    measureCtx.font = fontOf(size, bold);
    const w = Math.max(1, Math.ceil(measureCtx.measureText(text).width) + 2), h = Math.ceil(size * 1.25);
    const c = typeof OffscreenCanvas === "function" ? new OffscreenCanvas(w, h) : Object.assign(document.createElement("canvas"), { width: w, height: h });
    const g = c.getContext("2d");
    g.font = fontOf(size, bold);
    g.fillStyle = "#fff";
    g.textBaseline = "middle";
    g.fillText(text, 1, h / 2);
    const data = g.getImageData(0, 0, w, h).data;
    const at = module._malloc(w * h);
    for (let i = 0; i < w * h; i++) module.HEAPU8[at + i] = data[i * 4 + 3];
    module.HEAP32[widthAt >> 2] = w;
    module.HEAP32[heightAt >> 2] = h;
    return at;
  }

  // ---- painting the frame's commands ----
  const pictures = new Map();
  function rgba(c, i) { return "rgba(" + c[i] + "," + c[i + 1] + "," + c[i + 2] + "," + (c[i + 3] / 255) + ")"; }
  function roundRect(x, y, w, h, r) {
    ctx.beginPath();
    if (r >= 1 && ctx.roundRect) ctx.roundRect(x, y, w, h, Math.min(r, w / 2, h / 2));
    else ctx.rect(x, y, w, h);
  }
  function takePictures(module) {
    const count = module._bn_new_pictures();
    for (let i = 0; i < count; i++) {
      const id = module._bn_picture_id(i), w = module._bn_picture_width(i), h = module._bn_picture_height(i);
      const at = module._bn_picture_pixels(i);
      const image = new ImageData(new Uint8ClampedArray(module.HEAPU8.buffer, at, w * h * 4).slice(), w, h);
      const c = document.createElement("canvas");
      c.width = w;
      c.height = h;
      c.getContext("2d").putImageData(image, 0, 0);
      pictures.set(id, c);
    }
    const dropped = module._bn_dropped_pictures();
    for (let i = 0; i < dropped; i++) pictures.delete(module._bn_dropped_picture(i));
  }
  function paint(module, count) {
    takePictures(module);
    const f = new Float32Array(module.HEAPF32.buffer, module._bn_commands(), count);
    let i = 0;
    while (i < count) {
      const op = f[i++];
      if (op === 7) {
        ctx.globalAlpha = 1;
        ctx.fillStyle = "rgb(" + f[i] + "," + f[i + 1] + "," + f[i + 2] + ")";
        ctx.fillRect(0, 0, canvas.width, canvas.height);
        i += 4;
      } else if (op === 1) {
        const x = f[i], y = f[i + 1], w = f[i + 2], h = f[i + 3], bw = f[i + 12], r = f[i + 13];
        if (f[i + 7] > 0) {
          ctx.fillStyle = rgba(f, i + 4);
          if (r < 1 && bw <= 0) ctx.fillRect(x, y, w, h);
          else { roundRect(x + bw / 2, y + bw / 2, w - bw, h - bw, r); ctx.fill(); }
        }
        if (bw > 0 && f[i + 11] > 0) {
          ctx.strokeStyle = rgba(f, i + 8);
          ctx.lineWidth = bw;
          roundRect(x + bw / 2, y + bw / 2, w - bw, h - bw, r);
          ctx.stroke();
        }
        i += 14;
      } else if (op === 2) {
        const x = f[i], y = f[i + 1], w = f[i + 2], h = f[i + 3], size = f[i + 8], bold = f[i + 9], s = f[i + 10];
        const text = module.UTF8ToString(module._bn_string(s), module._bn_string_length(s));
        ctx.save();
        ctx.beginPath();
        ctx.rect(x - 1, y - size, w + 2, h + 2 * size);
        ctx.clip();
        ctx.font = fontOf(size, bold);
        ctx.textBaseline = "middle";
        const light = f[i + 4] + f[i + 5] + f[i + 6] > 380;
        if (light) {
          const d = Math.max(1, Math.floor(size / 16));
          ctx.fillStyle = "rgba(0,0,0," + (f[i + 7] / 510) + ")";
          ctx.fillText(text, x + d, y + h / 2 + d);
        }
        ctx.fillStyle = rgba(f, i + 4);
        ctx.fillText(text, x, y + h / 2);
        ctx.restore();
        i += 11;
      } else if (op === 3) {
        const picture = pictures.get(f[i]);
        if (picture) {
          ctx.globalAlpha = f[i + 5] / 255;
          ctx.drawImage(picture, f[i + 1], f[i + 2], f[i + 3], f[i + 4]);
          ctx.globalAlpha = 1;
        }
        i += 6;
      } else if (op === 4) {
        const shapes = f[i++];
        for (let k = 0; k < shapes; k++) {
          const kind = f[i];
          const color = rgba(f, i + 1);
          i += 5;
          if (kind === 0) {
            ctx.fillStyle = color;
            roundRect(f[i], f[i + 1], f[i + 2], f[i + 3], f[i + 4]);
            ctx.fill();
            i += 5;
          } else if (kind === 1) {
            ctx.fillStyle = color;
            ctx.beginPath();
            ctx.arc(f[i], f[i + 1], Math.max(0, f[i + 2]), 0, 2 * Math.PI);
            ctx.fill();
            i += 3;
          } else if (kind === 2) {
            const n = f[i++];
            ctx.fillStyle = color;
            ctx.beginPath();
            for (let p = 0; p < n; p++) {
              if (p === 0) ctx.moveTo(f[i], f[i + 1]);
              else ctx.lineTo(f[i], f[i + 1]);
              i += 2;
            }
            ctx.closePath();
            ctx.fill();
          } else {
            ctx.strokeStyle = color;
            ctx.lineWidth = Math.max(0.5, f[i + 4]);
            ctx.lineCap = "round";
            ctx.beginPath();
            ctx.moveTo(f[i], f[i + 1]);
            ctx.lineTo(f[i + 2], f[i + 3]);
            ctx.stroke();
            i += 5;
          }
        }
      } else if (op === 5) {
        ctx.save();
        ctx.beginPath();
        ctx.rect(f[i], f[i + 1], f[i + 2], f[i + 3]);
        ctx.clip();
        i += 4;
      } else if (op === 6) {
        ctx.restore();
      } else {
        break;
      }
    }
  }

  // ---- sound: the game's synthesiser, fed to WebAudio once the player has touched the page,
  // while the settings let anything be heard, the page is in view and the game runs ----
  let audio = null, audioAt = 0, touched = false, upright = false;
  const sounding = new Set();  // sources started and not yet ended
  function soundWanted(module) {
    return touched && !upright && document.visibilityState !== "hidden" && module._bn_sound_on() === 1;
  }
  // A touch or key press: the browser lets sound start only inside one.
  function startAudio(module) {
    touched = true;
    followAudio(module);
  }
  // The browser's sound runs exactly while it is wanted; off, what is queued is dropped.
  function followAudio(module) {
    const wanted = soundWanted(module);
    if (!wanted) {
      if (audio && audio.state === "running") {
        for (const source of sounding) source.stop();
        sounding.clear();
        audioAt = 0;
        audio.suspend();
      }
      return;
    }
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio = new Context({ sampleRate: 44100 });
      audioAt = audio.currentTime;
    }
    if (audio.state !== "running" && audio.state !== "closed") audio.resume().catch(() => { });
  }
  function feedAudio(module) {
    if (!audio || audio.state !== "running" || !soundWanted(module)) return;
    const now = audio.currentTime;
    if (audioAt < now) audioAt = now + 0.02;
    const frames = Math.floor((now + 0.12 - audioAt) * 44100);
    if (frames < 1024) return;
    const at = module._bn_audio(frames);
    const buffer = audio.createBuffer(1, frames, 44100);
    buffer.copyToChannel(new Float32Array(module.HEAPF32.buffer, at, frames), 0);
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.onended = () => sounding.delete(source);
    sounding.add(source);
    source.start(audioAt);
    audioAt += frames / 44100;
    stats.soundSeconds += frames / 44100;
  }

  // ---- stored progress: the data folder on IndexedDB, written after each frame that changed it ----
  let syncing = false, queued = false, synced = "";
  function folderSignature(module) {
    const FS = module.FS;
    let signature = "";
    for (const name of FS.readdir(DATA).sort()) {
      if (name === "." || name === "..") continue;
      const st = FS.stat(DATA + "/" + name);
      signature += name + ":" + st.size + ":" + st.mtime.getTime() + ";";
    }
    return signature;
  }
  function sync(module) {
    const signature = folderSignature(module);
    if (signature === synced) return;
    if (syncing) { queued = true; return; }
    syncing = true;
    const started = performance.now();
    module.FS.syncfs(false, (error) => {
      syncing = false;
      if (!error) {
        synced = signature;
        stats.syncs++;
        stats.syncMs.push(performance.now() - started);
      }
      if (queued) { queued = false; sync(module); }
    });
  }

  // ---- input ----
  function devicePoint(e) {
    const r = canvas.getBoundingClientRect(), ratio = canvas.width / Math.max(1, r.width);
    return [(e.clientX - r.left) * ratio, (e.clientY - r.top) * ratio];
  }
  function listen(module) {
    const pointer = (kind) => (e) => {
      e.preventDefault();
      if (kind === 0) {
        startAudio(module);
        canvas.focus();
        try { canvas.setPointerCapture(e.pointerId); } catch (ignored) { }
      }
      if (e.pointerType === "mouse" && e.button !== 0 && kind !== 1) return;
      if (kind === 1 && e.pointerType === "mouse" && !(e.buttons & 1)) return;
      const [x, y] = devicePoint(e);
      module._bn_pointer(kind, e.pointerId, x, y);
    };
    canvas.addEventListener("pointerdown", pointer(0));
    canvas.addEventListener("pointermove", pointer(1));
    canvas.addEventListener("pointerup", pointer(2));
    canvas.addEventListener("pointercancel", pointer(3));
    for (const type of ["touchstart", "touchmove", "gesturestart", "contextmenu", "dblclick", "selectstart"])
      document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
    const withCode = (e, down) => {
      if (e.ctrlKey || e.metaKey || e.altKey || e.code === "F5" || e.code === "F12") return;
      e.preventDefault();
      if (down) startAudio(module);
      const size = module.lengthBytesUTF8(e.code) + 1, at = module._malloc(size);
      module.stringToUTF8(e.code, at, size);
      module._bn_key(at, down ? 1 : 0, e.repeat ? 1 : 0);
      module._free(at);
    };
    window.addEventListener("keydown", (e) => withCode(e, true));
    window.addEventListener("keyup", (e) => withCode(e, false));
    window.addEventListener("blur", () => module._bn_keys_lost());
  }
  // Every standard pad plugged in plays as one: a button is down while any pad holds it,
  // the stick is the one pushed furthest, and a pad unplugged lets go of what it held.
  const padButtons = [], padAxes = [0, 0];
  function pollPads(module) {
    if (!navigator.getGamepads) return;
    const buttons = [], axes = [0, 0];
    for (const pad of navigator.getGamepads()) {
      if (!pad || pad.connected === false || pad.mapping !== "standard") continue;
      pad.buttons.forEach((b, n) => { if (b.pressed) buttons[n] = true; });
      for (let a = 0; a < 2; a++) {
        const value = pad.axes[a] || 0;
        if (Math.abs(value) > Math.abs(axes[a])) axes[a] = value;
      }
    }
    for (let n = 0; n < Math.max(buttons.length, padButtons.length); n++) {
      const down = !!buttons[n];
      if (!!padButtons[n] !== down) {
        padButtons[n] = down;
        if (down) startAudio(module);
        module._bn_pad_button(n, down ? 1 : 0);
      }
    }
    for (let a = 0; a < 2; a++) {
      if (padAxes[a] !== axes[a]) { padAxes[a] = axes[a]; module._bn_pad_axis(a, axes[a]); }
    }
  }

  // ---- the frame ----
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.round(window.innerWidth * ratio), h = Math.round(window.innerHeight * ratio);
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  }
  function run(module) {
    let last = performance.now(), first = true;
    const frame = (now) => {
      requestAnimationFrame(frame);
      if (window.innerHeight > window.innerWidth) {  // the turn page shows, and the game waits
        if (!upright) { upright = true; module._bn_pause_fight(); module._bn_keys_lost(); followAudio(module); }
        last = now;
        stats.portrait = true;
        return;
      }
      upright = false;
      stats.portrait = false;
      fit();
      const seconds = first ? 1 / 60 : Math.min(0.25, (now - last) / 1000);
      last = now;
      pollPads(module);
      const count = module._bn_frame(seconds, canvas.width, canvas.height);
      const started = performance.now();
      paint(module, count);
      const painted = performance.now() - started;
      stats.frames++;
      if (stats.paintMs.length < 2000) stats.paintMs.push(painted);
      if (first) {
        stats.firstFrameMs = performance.now();
        show(null);
        first = false;
      }
      followAudio(module);
      feedAudio(module);
      sync(module);
      if (module._bn_quit_requested()) { sync(module); show("failed", text("pageGameClosed")); }
    };
    requestAnimationFrame(frame);
  }

  function openLink(url) { window.open(url, "_blank", "noopener"); }

  function boot(module) {
    const FS = module.FS;
    FS.mkdir(DATA);
    FS.mount(FS.filesystems.IDBFS, {}, DATA);
    FS.syncfs(true, (error) => {
      if (error) console.warn("stored progress could not be read", error);
      synced = folderSignature(module);
      const params = new URLSearchParams(location.search);
      const seed = params.has("seed") ? Number(params.get("seed")) : -1;
      const bootStarted = performance.now();
      const size = module.lengthBytesUTF8(DATA) + 1, at = module._malloc(size);
      module.stringToUTF8(DATA, at, size);
      if (module._bn_boot(at, seed) !== 0) {
        show("failed", module.UTF8ToString(module._bn_error()));
        return;
      }
      stats.bootMs = performance.now() - bootStarted;
      // For the page's tests: what the last frame drew, in CSS pixels, and the stored state.
      const withString = (text, use) => {
        const size = module.lengthBytesUTF8(text) + 1, at = module._malloc(size);
        module.stringToUTF8(text, at, size);
        try { return use(at); } finally { module._free(at); }
      };
      window.brawlnova.find = (what, byText) => withString(what, (at) => {
        if (!module._bn_find(at, byText ? 1 : 0)) return null;
        const f = new Float32Array(module.HEAPF32.buffer, module._bn_found(), 4), ratio = canvas.width / window.innerWidth;
        return { x: f[0] / ratio, y: f[1] / ratio, w: f[2] / ratio, h: f[3] / ratio };
      });
      window.brawlnova.texts = () => module.UTF8ToString(module._bn_texts());
      window.brawlnova.status = () => module.UTF8ToString(module._bn_status());
      window.brawlnova.facing = () => module._bn_facing();
      window.brawlnova.gap = () => Math.abs(module._bn_fighter_x(2) - module._bn_fighter_x(1)) / Math.max(1, module._bn_fighter_height());
      window.brawlnova.joystickHeld = () => module._bn_joystick_held() === 1;
      window.brawlnova.paused = () => module._bn_paused() === 1;
      window.brawlnova.selected = () => module.UTF8ToString(module._bn_selected());
      window.brawlnova.movesStarted = () => module.UTF8ToString(module._bn_moves_started()).split("\n").filter((m) => m);
      window.brawlnova.synced = () => !syncing && !queued && folderSignature(module) === synced;
      listen(module);
      document.addEventListener("visibilitychange", () => {
        if (document.visibilityState === "hidden") {
          module._bn_pause_fight();
          module._bn_keys_lost();
          module._bn_commit();
          sync(module);
        }
        followAudio(module);
      });
      window.addEventListener("pagehide", () => { module._bn_commit(); sync(module); });
      run(module);
    });
  }

  function start() {
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => { });
    if ("serviceWorker" in navigator && window.isSecureContext)
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("no offline copy:", e));
    const script = document.createElement("script");
    script.src = "brawlnova.js?v=" + VERSION;
    script.onload = () => {
      createBrawlnova({
        brawlnovaMeasure: measure,
        brawlnovaOpenLink: openLink,
        brawlnovaLanguage: languageChosen,
        brawlnovaTextMask: null,
        print: (t) => console.log(t),
        printErr: (t) => console.warn(t),
      }).then((module) => {
        module.brawlnovaTextMask = (text, size, bold, w, h) => textMask(module, text, size, bold, w, h);
        boot(module);
      }, (e) => show("failed", String(e)));
    };
    script.onerror = () => show("failed", text("pageDownloadFailed"));
    document.body.appendChild(script);
  }

  // One game per browser: a second tab is refused while the first holds the lock.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("brawlnova-game", { ifAvailable: true }, (lock) => {
      if (!lock) { show("refused"); return undefined; }
      start();
      return new Promise(() => { });  // held for the life of the page
    });
  } else {
    start();
  }
})();
