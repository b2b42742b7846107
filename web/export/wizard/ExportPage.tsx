"use client";

import { AnimatePresence, motion } from "motion/react";
import { useEffect, useMemo, useState, useSyncExternalStore } from "react";
import { useDashboardWorkspace } from "@/web/foundation/workspace";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { PageShell } from "@/web/workspace";
import { requestProjectExport } from "../engine";
import { saveExportFile } from "../save";
import type { ExportFormat } from "../types";
import { ContentStep } from "./ContentStep";
import { ExportHeader } from "./ExportHeader";
import { ExportRun, type Message } from "./export-run";
import { FormatStep } from "./FormatStep";
import { INITIAL_FORMAT, INITIAL_OPTIONS, nextChapterSet, pillState, requestOptions, setBookEdition, summaryLines, type ChapterSet, type WizardOptions } from "./model";
import { ProgressStrip } from "./ProgressStrip";
import { StepBar } from "./StepBar";
import { SummaryStep } from "./SummaryStep";

function createRun(): ExportRun {
  return new ExportRun({
    request: requestProjectExport,
    save: (result) => saveExportFile(result),
    setTimer: (run, ms) => window.setTimeout(run, ms),
    clearTimer: (handle) => window.clearTimeout(handle as number),
  });
}

/** The export wizard at /dashboard/export: format, content, summary, then the file. */
export function ExportPage() {
  const { t } = useLanguage();
  const { activeProjectId, activeProjectTitle, chapters, worldElements, error: workspaceError } = useDashboardWorkspace();
  const [format, setFormat] = useState<ExportFormat>(INITIAL_FORMAT);
  const [options, setOptions] = useState<WizardOptions>(INITIAL_OPTIONS);
  const [step, setStep] = useState(0);
  const [chapterSet, setChapterSet] = useState<ChapterSet | null>(null);

  const [run] = useState(createRun);
  useEffect(() => () => run.dispose(), [run]);
  const state = useSyncExternalStore(
    (listener) => run.subscribe(listener),
    () => run.current,
    () => run.current,
  );

  // The set of chapters belongs to the active project; see nextChapterSet.
  const effectiveSet = nextChapterSet(chapterSet, activeProjectId, chapters);
  if (effectiveSet !== chapterSet) setChapterSet(effectiveSet);

  const text = (message: Message | null) => (message === null ? null : "key" in message ? t(message.key) : message.text);
  const projectTitle = activeProjectId ? activeProjectTitle || t("common.untitled") : null;
  const lines = useMemo(() => summaryLines(options, effectiveSet, activeProjectId, worldElements), [options, effectiveSet, activeProjectId, worldElements]);
  const errorText = workspaceError ?? text(state.error);
  const message = errorText ? { text: errorText, error: true } : state.status ? { text: text(state.status) as string, error: false } : null;
  const canExport = !state.exporting && !!activeProjectId;

  const exportNow = () => {
    const own = chapters.filter((chapter) => chapter.project_id === activeProjectId).length;
    void run.start(activeProjectId, format, requestOptions(options, effectiveSet, own));
  };

  const cards = [
    <FormatStep key="format" format={format} onFormat={setFormat} book={options.exportAsBook} onBook={(on) => setOptions((o) => setBookEdition(o, on))} onContinue={() => setStep(1)} />,
    <ContentStep key="content" options={options} onToggle={(option, on) => setOptions((o) => ({ ...o, [option]: on }))} onBack={() => setStep(0)} onContinue={() => setStep(2)} />,
    <SummaryStep key="summary" projectTitle={projectTitle} lines={lines} message={message} exporting={state.exporting} canExport={canExport} onBack={() => setStep(1)} onExport={exportNow} />,
  ];

  return (
    <PageShell
      padded={false}
      maxWidth={false}
      header={<ExportHeader projectTitle={activeProjectTitle} pill={pillState(state.exporting, text(state.error), workspaceError, state.success)} exporting={state.exporting} canExport={canExport} onExport={exportNow} />}
    >
      <div className="h-full overflow-y-auto" data-export-page="">
        <div className="mx-auto w-full max-w-[672px] px-4 py-8">
          <StepBar step={step} onStep={setStep} />
          {state.exporting ? <ProgressStrip progress={state.progress} onCancel={() => run.cancel()} /> : null}
          <AnimatePresence mode="wait">
            <motion.div
              key={step}
              initial={{ opacity: 0, y: 10 }}
              animate={{ opacity: 1, y: 0 }}
              exit={{ opacity: 0, y: -10 }}
              transition={{ duration: 0.2 }}
              className="rounded-[32px] border border-[var(--border-ui)] bg-[var(--background-surface)] p-6 shadow-sm md:p-8"
            >
              {cards[step]}
            </motion.div>
          </AnimatePresence>
        </div>
      </div>
    </PageShell>
  );
}
