import { ModuleFrame } from "@/web/workspace";

export default function TimelinesPage() {
  return <ModuleFrame module="timelines" />;
}
