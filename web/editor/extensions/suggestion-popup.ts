import type { SuggestionOptions, SuggestionProps } from "@tiptap/suggestion";
import { ReactRenderer } from "@tiptap/react";
import type { ComponentType, Ref } from "react";

/** What a suggestion menu component offers to the plugin that drives it. */
export interface SuggestionMenuHandle {
  /** True when the menu used the key; the editor then does not see it. */
  onKeyDown: (event: KeyboardEvent) => boolean;
}

export interface PopupSize {
  /** The popup is as wide as the typed text, within these bounds (px). */
  minWidth: number;
  maxWidth: number;
}

/**
 * Builds the `render` of a suggestion: the menu component is drawn through
 * the editor's own React tree (so it sees the page's providers), appended
 * to the page body and kept below the typed text by the suggestion's
 * positioner, which follows scrolling and resizing.
 */
export function reactSuggestionRender<I, S, P extends SuggestionProps<I, S>>(
  component: ComponentType<P & { ref?: Ref<SuggestionMenuHandle> }>,
  options: { className: string; size?: PopupSize },
): NonNullable<SuggestionOptions<I, S>["render"]> {
  return () => {
    let renderer: ReactRenderer<SuggestionMenuHandle, P> | null = null;
    let unmount: (() => void) | null = null;
    let latest: SuggestionProps<I, S> | null = null;

    return {
      onStart(props) {
        latest = props;
        renderer = new ReactRenderer<SuggestionMenuHandle, P>(component as ComponentType<P>, {
          editor: props.editor,
          props: props as P,
          className: options.className,
        });
        const element = renderer.element as HTMLElement;
        const size = options.size;
        if (!size) {
          unmount = props.mount(element);
          return;
        }
        // Hidden until the typed text has a position, then placed and sized
        // to it; the positioner reports every move.
        element.style.visibility = "hidden";
        unmount = props.mount(element, {
          onPosition: ({ x, y, strategy }) => {
            const anchor = latest?.clientRect?.();
            const width = Math.min(size.maxWidth, Math.max(size.minWidth, anchor?.width ?? 0));
            Object.assign(element.style, { position: strategy, left: `${x}px`, top: `${y}px`, width: `${width}px`, visibility: "" });
          },
        });
      },
      onUpdate(props) {
        latest = props;
        renderer?.updateProps(props as unknown as Record<string, unknown>);
      },
      onKeyDown({ event }) {
        return renderer?.ref?.onKeyDown(event) ?? false;
      },
      onExit() {
        unmount?.();
        renderer?.destroy();
        unmount = null;
        renderer = null;
        latest = null;
      },
    };
  };
}
