// The web backend's side in the page (linked with --js-library; the C++
// side calls these functions by the names toolkit/web/page.h declares): the
// frame that is the window, what the page records for the loop, the line
// that says the program has ended, and the "Error" box.
//
// webPage is the page's state, and this file its one owner: the frame's
// elements, the largest buffer the GL can draw, the records the listeners
// keep for the loop and the listeners themselves. The GL layer finds the
// canvas where emscripten's programs find theirs, Module.canvas.
mergeInto(LibraryManager.library, {
  $webPage: {
    title: '',
    frame: null,
    canvas: null,
    close: null,
    // The largest buffer, in pixels, that the GL can draw.
    limit: [1e9, 1e9],
    // The bit of each record, as the C++ side names them (WatchPage).
    bits: null,
    // The one-off records (Escape, the close box, a restored context) since
    // the loop last took them.
    records: 0,
    // Whether something was recorded since the loop last waited, and what
    // wakes it when it waits.
    pending: false,
    wake: null,
    // What stops watching the page; null while nothing is watched.
    forget: null,
  },

  // Wakes the loop, if it waits, to take the records.
  $WakeLoop__deps: ['$webPage'],
  $WakeLoop: function () {
    webPage.pending = true;
    const go = webPage.wake;
    webPage.wake = null;
    if (go) go();
  },

  // The page says when the program ends, and with which status, as a
  // terminal would; emscripten calls Module.onExit with main's status.
  AnnounceEnd: function (titleText) {
    const title = UTF8ToString(titleText);
    Module['onExit'] = (status) => {
      const ended = document.createElement('p');
      ended.id = 'halvenor-ended';
      ended.textContent = `${title} has ended (status ${status}).`;
      document.body.appendChild(ended);
    };
  },

  // The frame: its corner at (x, y) in the page, the canvas width x height
  // CSS pixels, its buffer that times devicePixelRatio. Dragging the right
  // edge, the bottom edge or the corner grip resizes the canvas, never below
  // 1 x 1 nor past what the GL can draw (webPage.limit, in pixels).
  MakeWebFrame__deps: ['$webPage'],
  MakeWebFrame: function (titleText, x, y, width, height) {
    const title = UTF8ToString(titleText);
    document.title = title;
    const make = (tag, id, className) => {
      const element = document.createElement(tag);
      if (id) element.id = id;
      if (className) element.className = className;
      return element;
    };
    const frame = make('div', 'halvenor-window');
    frame.style.left = `${x}px`;
    frame.style.top = `${y}px`;
    const bar = make('div', 'halvenor-title');
    bar.textContent = title;
    const close = make('button', 'halvenor-close');
    close.type = 'button';
    close.title = 'Close';
    close.setAttribute('aria-label', 'Close');
    close.textContent = '\u00d7';
    const canvas = make('canvas', 'halvenor-canvas');
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    const right = make('div', null, 'halvenor-edge halvenor-edge-right');
    const bottom = make('div', null, 'halvenor-edge halvenor-edge-bottom');
    const grip = make('div', 'halvenor-resize');
    frame.append(bar, close, canvas, right, bottom, grip);
    document.body.appendChild(frame);

    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(width * ratio));
    canvas.height = Math.max(1, Math.round(height * ratio));
    Object.assign(webPage, {title, frame, canvas, close, limit: [1e9, 1e9]});
    Module['canvas'] = canvas;

    const resizeBy = (handle, alongX, alongY) => {
      handle.addEventListener('pointerdown', (down) => {
        if (down.button !== 0) return;
        down.preventDefault();
        handle.setPointerCapture(down.pointerId);
        const box = canvas.getBoundingClientRect();
        const fit = (start, moved, limit) => {
          const largest = Math.floor(limit / (window.devicePixelRatio || 1));
          return `${Math.min(largest, Math.max(1, Math.round(start + moved)))}px`;
        };
        const move = (event) => {
          if (alongX) canvas.style.width = fit(box.width, event.clientX - down.clientX, webPage.limit[0]);
          if (alongY) canvas.style.height = fit(box.height, event.clientY - down.clientY, webPage.limit[1]);
        };
        const end = () => {
          handle.removeEventListener('pointermove', move);
          handle.removeEventListener('pointerup', end);
          handle.removeEventListener('pointercancel', end);
        };
        handle.addEventListener('pointermove', move);
        handle.addEventListener('pointerup', end);
        handle.addEventListener('pointercancel', end);
      });
    };
    resizeBy(right, true, false);
    resizeBy(bottom, false, true);
    resizeBy(grip, true, true);
  },

  LimitWebFrame__deps: ['$webPage'],
  LimitWebFrame: function (width, height) {
    webPage.limit = [width, height];
  },

  RemoveWebFrame__deps: ['$webPage'],
  RemoveWebFrame: function () {
    if (!webPage.frame) return;
    webPage.frame.remove();
    Object.assign(webPage, {frame: null, canvas: null, close: null});
    Module['canvas'] = null;
  },

  ReadWebBufferSize__deps: ['$webPage'],
  ReadWebBufferSize: function (width, height) {
    const canvas = webPage.canvas;
    HEAP32[width >> 2] = canvas ? canvas.width : 0;
    HEAP32[height >> 2] = canvas ? canvas.height : 0;
  },

  // Listens to the page: the canvas's size in the layout and the ratio of
  // device pixels to CSS pixels (the buffer follows both), the page hidden
  // or shown, Escape, the close box and the context lost and restored. The
  // arguments are the bits the records are kept in.
  WatchPage__deps: ['$webPage', '$WakeLoop', '$NextPageRecord'],
  WatchPage: function (hidden, escape, close, restored) {
    const canvas = webPage.canvas;
    Object.assign(webPage, {bits: {hidden, escape, close, restored}, records: 0, pending: false, wake: null});
    const record = (bit) => {
      webPage.records |= bit;
      WakeLoop();
    };
    // The buffer is the layout's size times the ratio, rounded, within 1
    // pixel and what the GL can draw.
    const measure = () => {
      const ratio = window.devicePixelRatio || 1;
      const box = canvas.getBoundingClientRect();
      const width = Math.min(webPage.limit[0], Math.max(1, Math.round(box.width * ratio)));
      const height = Math.min(webPage.limit[1], Math.max(1, Math.round(box.height * ratio)));
      if (width === canvas.width && height === canvas.height) return;
      canvas.width = width;
      canvas.height = height;
      WakeLoop();
    };
    // Watching the box in device pixels, where the browser offers it, brings
    // a change of ratio too.
    const observer = new ResizeObserver(measure);
    try {
      observer.observe(canvas, {box: 'device-pixel-content-box'});
    } catch {
      observer.observe(canvas);
    }
    // A zoom or a move to a screen of another density changes the ratio
    // alone; each query answers for one ratio, so a new one follows.
    let forgetRatio = null;
    const watchRatio = () => {
      const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
      const changed = () => {
        forgetRatio();
        watchRatio();
        measure();
      };
      query.addEventListener('change', changed);
      forgetRatio = () => query.removeEventListener('change', changed);
    };
    watchRatio();
    // A hidden page lays nothing out, so a size given meanwhile reaches the
    // observer only after the page is shown: it is read at once instead, for
    // one reshape with it, not one with the old size first.
    const onVisibility = () => {
      if (!document.hidden) measure();
      WakeLoop();
    };
    const onKey = (event) => {
      if (event.key === 'Escape') record(escape);
    };
    const onClose = () => record(close);
    // Without preventDefault the browser would never restore it.
    const onLost = (event) => event.preventDefault();
    const onRestored = () => record(restored);
    const closeBox = webPage.close;
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('keydown', onKey);
    closeBox.addEventListener('click', onClose);
    canvas.addEventListener('webglcontextlost', onLost);
    canvas.addEventListener('webglcontextrestored', onRestored);
    webPage.forget = () => {
      observer.disconnect();
      forgetRatio();
      document.removeEventListener('visibilitychange', onVisibility);
      window.removeEventListener('keydown', onKey);
      closeBox.removeEventListener('click', onClose);
      canvas.removeEventListener('webglcontextlost', onLost);
      canvas.removeEventListener('webglcontextrestored', onRestored);
    };
  },

  // Stops listening, and lets a loop that waits go on.
  StopWatchingPage__deps: ['$webPage', '$WakeLoop'],
  StopWatchingPage: function () {
    if (!webPage.forget) return;
    webPage.forget();
    webPage.forget = null;
    WakeLoop();
  },

  // What has happened since the last call, in the bits WatchPage was given;
  // the one-off records are cleared, a close request stays.
  TakePageRecords__deps: ['$webPage'],
  TakePageRecords: function () {
    const records = webPage.records;
    webPage.records &= webPage.bits.close;
    return records | (document.hidden ? webPage.bits.hidden : 0);
  },

  // A promise of the next record: at once if there is one already. (The
  // loop's wait, an EM_ASYNC_JS in web_loop.cpp, awaits it.)
  $NextPageRecord__deps: ['$webPage'],
  $NextPageRecord: function () {
    const recorded = webPage.pending ? Promise.resolve() : new Promise((resolve) => (webPage.wake = resolve));
    return recorded.then(() => {
      webPage.pending = false;
    });
  },

  // The "Error" box: a modal <dialog> in the page with the message and an
  // OK button. The page cannot be held up while it waits, so the program
  // goes on to end; the box stays until OK closes it.
  ShowErrorDialog: function (text) {
    const dialog = document.createElement('dialog');
    dialog.id = 'halvenor-error';
    const heading = document.createElement('h2');
    heading.textContent = 'Error';
    const message = document.createElement('p');
    message.textContent = UTF8ToString(text);
    const form = document.createElement('form');
    form.method = 'dialog';
    const ok = document.createElement('button');
    ok.id = 'halvenor-error-ok';
    ok.textContent = 'OK';
    form.appendChild(ok);
    dialog.append(heading, message, form);
    document.body.appendChild(dialog);
    dialog.showModal();
    ok.focus();
  },
});
