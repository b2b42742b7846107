"use client";

import { createContext, useContext, type ReactNode } from "react";

/**
 * What the editor needs from the application around it. The editor is a
 * library: it knows its document, its extensions and its menus, but not
 * the backend, the workspace or storage. Whatever of those it needs is
 * handed in here by the page (or the layout) that shows editors.
 */
export interface EditorServices {
  /**
   * Settles once the backend client is known. A co-edited editor waits for
   * it before it connects its shared document.
   * @default a promise that is already settled
   */
  whenClientReady: () => Promise<unknown>;
  /**
   * A short-lived address for a storage object path, used for the picture
   * tiles of the "@" menu; null when there is none.
   * @default gives null, so tiles show the entry's letter
   * @example { signImageUrl: createCharacterImageSignedUrl }
   */
  signImageUrl: (path: string) => Promise<string | null>;
}

const DEFAULT_SERVICES: EditorServices = {
  whenClientReady: () => Promise.resolve(),
  signImageUrl: () => Promise.resolve(null),
};

const EditorServicesContext = createContext<EditorServices>(DEFAULT_SERVICES);

export function EditorServicesProvider({ services, children }: { services: Partial<EditorServices>; children: ReactNode }) {
  return <EditorServicesContext.Provider value={{ ...DEFAULT_SERVICES, ...services }}>{children}</EditorServicesContext.Provider>;
}

export function useEditorServices(): EditorServices {
  return useContext(EditorServicesContext);
}
