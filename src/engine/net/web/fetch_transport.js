// The page's side of the browser's HTTP transport (engine/net/web/fetch_http_transport.cpp): each
// transfer is one fetch. Its promise callbacks only keep how it ended; the game collects that in
// its own poll, on the main loop.
mergeInto(LibraryManager.library, {
  $vellowayFetches: {
    // The body bytes the browser lets a page's keepalive requests in flight carry, all together.
    KEEPALIVE_BUDGET: 65536,
    keepaliveBytes: 0,
    nextHandle: 1,
    // Every fetch not yet taken or stopped, by handle.
    running: {},
    // The endings the C++ side knows (FetchEnding there).
    ANSWERED: 0,
    OFFLINE: 1,
    TIMED_OUT: 2,
    FAILED: 3,
    end: function (entry, kind, status, body, words, headers) {
      if (entry.ended) return;
      entry.ended = true;
      clearTimeout(entry.timer);
      vellowayFetches.keepaliveBytes -= entry.keepalive;
      entry.keepalive = 0;
      entry.kind = kind;
      entry.status = status;
      entry.body = body || new Uint8Array(0);
      // One line each: the address answered, the error's words, then the headers.
      entry.text = (entry.url || '') + '\n' + String(words || '').replace(/[\r\n]+/g, ' ') + '\n' + (headers || '');
    },
    run: async function (entry, url, init, cap) {
      var fetches = vellowayFetches;
      try {
        var response = await fetch(url, init);
        entry.headersCame = true;
        entry.status = response.status;
        if (response.type === 'opaqueredirect') {
          entry.controller.abort();
          return fetches.end(entry, fetches.FAILED, 0, null,
            'a POST does not follow a redirect in the browser, which hides where it points');
        }
        if (response.redirected && new URL(response.url).origin !== new URL(url).origin) {
          entry.controller.abort();
          return fetches.end(entry, fetches.FAILED, 0, null,
            'a redirect leaves the server the request was meant for (to ' + response.url + ')');
        }
        var tooLarge = 'answer larger than ' + cap + ' bytes';
        if (Number(response.headers.get('Content-Length')) > cap) {
          entry.controller.abort();
          return fetches.end(entry, fetches.FAILED, 0, null, tooLarge);
        }
        var pieces = [];
        var total = 0;
        if (response.body) {
          var reader = response.body.getReader();
          for (;;) {
            var piece = await reader.read();
            if (piece.done) break;
            total += piece.value.length;
            if (total > cap) {
              entry.controller.abort();
              return fetches.end(entry, fetches.FAILED, 0, null, tooLarge);
            }
            pieces.push(piece.value);
          }
        }
        var body = new Uint8Array(total);
        var at = 0;
        for (var i = 0; i < pieces.length; ++i) {
          body.set(pieces[i], at);
          at += pieces[i].length;
        }
        var headers = '';
        response.headers.forEach(function (value, name) { headers += name + ': ' + value + '\n'; });
        if (response.redirected) entry.url = response.url;
        fetches.end(entry, fetches.ANSWERED, response.status, body, '', headers);
      } catch (error) {
        if (entry.stopped) return;
        var reason = error && error.message ? error.message : String(error);
        if (entry.timedOut) {
          fetches.end(entry, fetches.TIMED_OUT, 0, null, entry.headersCame
            ? 'timed out while the answer came (status ' + entry.status + ')'
            : 'timed out before an answer came');
        } else if (typeof navigator !== 'undefined' && navigator.onLine === false) {
          fetches.end(entry, fetches.OFFLINE, 0, null, 'the browser is offline (' + reason + ')');
        } else if (entry.headersCame) {
          fetches.end(entry, fetches.FAILED, 0, null,
            'sent, but the connection closed before a whole answer came (' + reason + ')');
        } else {
          fetches.end(entry, fetches.FAILED, 0, null, 'the browser could not reach ' + url + ' (' + reason + ')');
        }
      }
    },
  },

  velloway_fetch_start__deps: ['$vellowayFetches'],
  velloway_fetch_start: function (post, urlPointer, headersPointer, bodyPointer, bodyLength, cap, timeoutMs) {
    if (typeof fetch !== 'function' || typeof AbortController !== 'function') return 0;
    var fetches = vellowayFetches;
    var handle = fetches.nextHandle++;
    var url = UTF8ToString(urlPointer);
    var entry = { controller: new AbortController(), timer: 0, keepalive: 0, ended: false, stopped: false,
      timedOut: false, headersCame: false, kind: 0, status: 0, body: null, text: '', url: '' };
    fetches.running[handle] = entry;
    try {
      var headers = new Headers();
      var lines = UTF8ToString(headersPointer).split('\n');
      for (var i = 0; i + 1 < lines.length; i += 2) headers.append(lines[i], lines[i + 1]);
      var init = { method: post ? 'POST' : 'GET', headers: headers, signal: entry.controller.signal, mode: 'cors',
        credentials: 'omit', cache: 'no-store', redirect: post ? 'manual' : 'follow' };
      if (post) init.body = HEAPU8.slice(bodyPointer, bodyPointer + bodyLength);
      // Requests in flight when the page is hidden or closed go on only with keepalive, which the
      // browser allows while the bodies of all of them together fit its budget.
      if (bodyLength <= fetches.KEEPALIVE_BUDGET - fetches.keepaliveBytes) {
        init.keepalive = true;
        entry.keepalive = bodyLength;
        fetches.keepaliveBytes += bodyLength;
      }
      entry.timer = setTimeout(function () {
        entry.timedOut = true;
        entry.controller.abort();
      }, timeoutMs);
      fetches.run(entry, url, init, cap >>> 0);
    } catch (error) {
      fetches.end(entry, fetches.FAILED, 0, null, 'the browser refused the request (' + error.message + ')');
    }
    return handle;
  },

  velloway_fetch_ended__deps: ['$vellowayFetches'],
  velloway_fetch_ended: function (handle, figures) {
    var entry = vellowayFetches.running[handle];
    if (!entry || !entry.ended) return 0;
    HEAP32[figures >> 2] = entry.kind;
    HEAP32[(figures >> 2) + 1] = entry.status;
    HEAP32[(figures >> 2) + 2] = entry.body.length;
    HEAP32[(figures >> 2) + 3] = lengthBytesUTF8(entry.text) + 1;
    return 1;
  },

  velloway_fetch_take__deps: ['$vellowayFetches'],
  velloway_fetch_take: function (handle, bodyPointer, textPointer, textSize) {
    var entry = vellowayFetches.running[handle];
    if (!entry) return;
    delete vellowayFetches.running[handle];
    HEAPU8.set(entry.body, bodyPointer);
    stringToUTF8(entry.text, textPointer, textSize);
  },

  velloway_fetch_stop__deps: ['$vellowayFetches'],
  velloway_fetch_stop: function (handle) {
    var entry = vellowayFetches.running[handle];
    if (!entry) return;
    delete vellowayFetches.running[handle];
    entry.stopped = true;
    vellowayFetches.end(entry, vellowayFetches.FAILED, 0, null, 'cancelled');
    entry.controller.abort();
  },
});
