// Opening a co-edited record whose stored state is still on its way: the
// editor shows nothing, hands nothing out and reports nothing until the text
// is in, then shows and reports the text once; one that goes away before
// leaves nothing behind.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { Editor } from "@tiptap/core";
import { getSchema } from "@tiptap/core";
import type { RefObject } from "react";
import { openReactPage, type ReactPage } from "../support/react-page";
import type { CollabClient } from "../../../web/editor/collab/SupabaseDocProvider";
import type { RichTextEditorHandle } from "../../../web/editor";

const TEXT = "<p>One</p><p>Two</p>";
const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what: string, probe: () => boolean, ms = 3000): Promise<void> {
  const deadline = Date.now() + ms;
  while (!probe()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(5);
  }
}

/** A client whose state reads wait until `release` is called; channels never join. */
function slowClient(state: number[]) {
  let release!: () => void;
  const released = new Promise<void>((resolve) => (release = resolve));
  const channels = { made: 0, removed: 0 };
  const channel = {
    on: () => channel,
    subscribe: () => channel,
    send: () => Promise.resolve("ok"),
  };
  const client = {
    from: () => ({
      select: () => ({
        eq: () => ({
          maybeSingle: () => released.then(() => ({ data: { id: "c1", document_state: state }, error: null })),
          is: () => ({ maybeSingle: () => Promise.resolve({ data: null, error: null }) }),
        }),
      }),
      update: () => ({ eq: () => ({ not: () => ({ select: () => Promise.resolve({ data: [{ id: "c1" }], error: null }) }), select: () => Promise.resolve({ data: [{ id: "c1" }], error: null }) }) }),
    }),
    channel: () => {
      channels.made += 1;
      return channel;
    },
    removeChannel: () => {
      channels.removed += 1;
      return Promise.resolve("ok");
    },
  } as unknown as CollabClient;
  return { client, release, channels };
}

const CHANGE_WAIT_MS = 500;

describe("a co-edited editor whose stored state is on its way", () => {
  /** The stored state of a record holding TEXT (made once a page is open: parsing needs one). */
  async function storedState(): Promise<number[]> {
    const { buildContentExtensions } = await import("../../../web/editor/extensions");
    const { seedUpdate } = await import("../../../web/editor/collab/seed");
    return [...seedUpdate(getSchema(buildContentExtensions(undefined, true)), TEXT)!];
  }

  async function open(react: ReactPage, client: CollabClient) {
    const ui = await import("../../../web/editor");
    const { act, createRef } = await import("react");
    const changes: string[] = [];
    const readies: (Editor | null)[] = [];
    const handle = createRef<RichTextEditorHandle>() as RefObject<RichTextEditorHandle | null>;
    const container = await react.render(
      <ui.EditorServicesProvider services={{ whenClientReady: () => Promise.resolve(client) }}>
        <ui.LazyRichTextEditor
          ref={handle}
          value={TEXT}
          collaborationId="c1"
          collaborationFallback={TEXT}
          onChange={(html) => changes.push(html)}
          onEditorReady={(editor) => readies.push(editor)}
          currentUser={{ id: "u1", name: "Ann" }}
        />
      </ui.EditorServicesProvider>,
    );
    const surface = () => container.querySelector(".ProseMirror") as HTMLElement | null;
    return { act, container, changes, readies, handle, surface };
  }

  it("shows, hands out and reports the text once, only after it arrived", async () => {
    const react = await openReactPage();
    try {
      const { client, release } = slowClient(await storedState());
      const { act, container, changes, readies, handle, surface } = await open(react, client);
      // Waiting: neither in the page nor handed out.
      await act(() => sleep(CHANGE_WAIT_MS));
      assert.match(container.textContent ?? "", /Connecting creative canvas/);
      assert.equal(surface(), null);
      assert.deepEqual(readies, []);
      assert.equal(handle.current, null);
      assert.deepEqual(changes, [], "an empty document is never reported as the text");

      await act(async () => {
        release();
        await sleep(20);
      });
      await until("the text to show", () => !/Connecting creative canvas/.test(container.textContent ?? ""));
      assert.equal(surface()!.getAttribute("contenteditable"), "true");
      assert.deepEqual([...surface()!.querySelectorAll("p")].map((p) => p.textContent), ["One", "Two"]);
      assert.equal(readies.filter(Boolean).length, 1);
      assert.equal((handle.current as RichTextEditorHandle | null)?.getHTML(), TEXT);
      await act(() => sleep(CHANGE_WAIT_MS));
      assert.deepEqual(changes, [TEXT], "the text is reported once, a change delay after it arrived");
    } finally {
      await react.close();
    }
  });

  it("goes away before the text arrived without reporting or handing anything out", async () => {
    const react = await openReactPage();
    const { client, release, channels } = slowClient(await storedState());
    const { act, changes, readies } = await open(react, client);
    await act(() => sleep(50));
    await react.close();
    await act(async () => {
      release();
      await sleep(CHANGE_WAIT_MS);
    });
    assert.deepEqual(changes, []);
    assert.deepEqual(readies.filter(Boolean), []);
    assert.equal(channels.made, 0, "a provider destroyed while reading joins nothing");
  });
});
