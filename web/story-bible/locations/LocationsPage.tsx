"use client";

import { MapPin } from "lucide-react";
import { Suspense } from "react";
import { EditorServicesProvider } from "@/web/editor";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { BIBLE_EDITOR_SERVICES } from "../shared/BibleRichText";
import { WorldEntryWorkspace } from "./WorldEntryWorkspace";

export function LocationsPage() {
  return (
    <Suspense fallback={null}>
      <EditorServicesProvider services={BIBLE_EDITOR_SERVICES}>
        <Locations />
      </EditorServicesProvider>
    </Suspense>
  );
}

function Locations() {
  const { t } = useLanguage();
  return <WorldEntryWorkspace type="location" title={t("world.title")} icon={<MapPin aria-hidden="true" />} metaKey="region" metaLabel={t("world.locations.region")} />;
}
