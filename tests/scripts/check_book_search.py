#!/usr/bin/python3
"""Opens a recipe book's index page in a real browser (Debian's chromium,
headless, driven through its DevTools pipe: no network, no extra package)
and checks that it lists every page of the book, and that typing into its
search box, key by key, leaves exactly the recipes whose title or categories
hold every typed word.

    check_book_search.py BOOK_DIR [WORD...]

Without WORDs it types the first word of a title of the book, then two words
no title holds. With --screenshot FILE.png [--page NAME] it saves a picture
of the index (or of the page NAME) instead, at a phone's width with
--phone, after typing WORDS into the index's search box with --type WORDS. Exit status 0 when all is as it should be, 1 otherwise, 77 when
chromium is missing.
"""
import fcntl
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import base64

BROWSERS = ("chromium", "chromium-browser")


class Browser:
    def __init__(self, width, height):
        exe = next((shutil.which(b) for b in BROWSERS if shutil.which(b)), None)
        if exe is None:
            print("chromium is missing (apt-get install chromium)")
            sys.exit(77)
        self.profile = tempfile.mkdtemp(prefix="lw-chromium-")
        # The browser reads commands from its fd 3 and answers on fd 4; the
        # pipes' own ends are moved above them first, so that setting up 3 and
        # 4 in the child never closes one of them.
        def high(fd):
            moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
            os.close(fd)
            return moved
        to_browser_r, self.to_browser = (high(fd) for fd in os.pipe())
        self.from_browser, from_browser_w = (high(fd) for fd in os.pipe())

        def pipes_as_3_and_4():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.proc = subprocess.Popen(
            [exe, "--headless=new", "--remote-debugging-pipe", "--no-sandbox",
             "--disable-gpu", "--no-first-run", "--no-default-browser-check",
             "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
             "--hide-scrollbars", "about:blank"],
            preexec_fn=pipes_as_3_and_4, close_fds=False, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=self.profile))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.next_id = 0
        self.buffer = b""
        self.session = None

    def call(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.buffer:
                chunk = os.read(self.from_browser, 1 << 16)
                if not chunk:
                    raise RuntimeError("the browser ended")
                self.buffer += chunk
            raw, _, self.buffer = self.buffer.partition(b"\0")
            answer = json.loads(raw)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})

    def open(self, url):
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        self.call("Page.enable")
        self.call("Page.navigate", {"url": url})
        for _ in range(200):
            if self.evaluate("document.readyState") == "complete":
                return
            self.evaluate("new Promise(r => setTimeout(r, 25))")
        raise RuntimeError("the page did not load: " + url)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def type(self, text):
        for ch in text:
            self.call("Input.dispatchKeyEvent", {"type": "keyDown", "text": ch, "key": ch})
            self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": ch})

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


VISIBLE = ("Array.from(document.querySelectorAll('#by-title li.entry'))"
           ".filter(li => li.offsetParent !== null).map(li => li.querySelector('a')"
           ".getAttribute('href'))")


def page_texts(book):
    """Page name -> title and categories, from each page's own JSON-LD."""
    texts = {}
    for name in os.listdir(book):
        if not name.endswith(".html") or name == "index.html":
            continue
        with open(os.path.join(book, name), encoding="utf-8") as f:
            page = f.read()
        data = json.loads(re.search(r'<script type="application/ld\+json">(.*?)</script>',
                                    page, re.S).group(1))
        texts[name] = (data.get("name") or "(untitled)") + " " + ", ".join(
            data.get("recipeCategory", []))
    return texts


def check(book, typed):
    texts = page_texts(book)
    browser = Browser(1000, 800)
    problems = []
    try:
        browser.open("file://" + os.path.abspath(os.path.join(book, "index.html")))
        listed = browser.evaluate(VISIBLE)
        if sorted(listed) != sorted(texts):
            problems.append("the index lists %d pages, the book has %d" % (len(listed), len(texts)))
        if not typed:
            title_words = sorted(w for t in texts.values() for w in t.split()[:1])
            typed = [title_words[0] if title_words else "x", "zzqx nothing"]
        for words in typed:
            browser.evaluate("(() => { const b = document.getElementById('search');"
                             " b.value = ''; b.dispatchEvent(new Event('input')); b.focus(); })()")
            browser.type(words)
            shown = browser.evaluate(VISIBLE)
            want = [n for n, t in texts.items()
                    if all(w in t.lower() for w in words.lower().split())]
            if sorted(shown) != sorted(want):
                problems.append("typing %r leaves %r, expected %r" % (words, sorted(shown),
                                                                      sorted(want)))
            else:
                print("typing %r leaves %d of %d recipes" % (words, len(shown), len(texts)))
    finally:
        browser.close()
    return problems


def screenshot(book, page, out, phone, typed):
    width, height = (412, 915) if phone else (1000, 900)
    browser = Browser(width, height)
    try:
        browser.open("file://" + os.path.abspath(os.path.join(book, page)))
        if typed:
            browser.evaluate("document.getElementById('search').focus()")
            browser.type(typed)
        browser.call("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": phone})
        shot = browser.call("Page.captureScreenshot", {"format": "png"})
        with open(out, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
    finally:
        browser.close()


def main():
    args = sys.argv[1:]
    if "--screenshot" in args:
        out = args[args.index("--screenshot") + 1]
        page = args[args.index("--page") + 1] if "--page" in args else "index.html"
        typed = args[args.index("--type") + 1] if "--type" in args else ""
        screenshot(args[0], page, out, "--phone" in args, typed)
        return 0
    problems = check(args[0], args[1:])
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
