export const characterDevelopment = `
# 10 consejos para construir personajes que atrapen al lector

El lector perdona un capítulo lento, una casualidad, incluso un agujero en la trama, si le importa la persona a la que le pasa todo eso. Lo que rara vez perdona es un protagonista que parece un maniquí trasladado de escena en escena. La buena noticia es que los personajes memorables no son un accidente del talento. Nacen de un puñado de decisiones que puedes tomar a propósito, y revisar cuando un personaje se queda plano.

Aquí tienes diez, cada una con un pequeño ejercicio para probarla con el personaje que tienes entre manos.

## 1. Dale un deseo y una necesidad

El **deseo** de un personaje es lo que persigue de forma consciente: el ascenso, la corona robada, la chica de enfrente. Su **necesidad** es lo que de verdad lo completaría, y suele ser algo que todavía no ve: perdonar a su padre, dejar de actuar para los demás, aceptar ayuda. La historia vive en la distancia entre ambos.

> Mara quiere ganar el concurso regional de repostería que su madre nunca ganó. Lo que necesita es dejar de medirse con su madre.

**Pruébalo:** escribe una frase para el deseo y otra para la necesidad. Si son la misma frase, has encontrado un objetivo, no un personaje.

## 2. Busca la herida detrás de la conducta

Casi toda conducta llamativa es una defensa. El hombre que hace chistes en todos los entierros, la mujer que prepara en exceso cada reunión: algo les enseñó que así estaban a salvo. No todos tus personajes necesitan un pasado trágico, pero tú sí necesitas saber *por qué* reaccionan como reaccionan.

- Pregúntate qué pasó la primera vez que sintieron el miedo que ahora los mueve.
- Pregúntate qué conclusión sacaron sobre el mundo. Esa conclusión, la *mentira en la que creen*, suele ser más útil que el suceso en sí.

Un niño al que nadie fue a buscar a la salida del colegio puede crecer convencido de que, si no lo controla todo, lo abandonarán. No hace falta contar esa tarde en la novela; basta con que tú la conozcas y con que el lector vea al adulto que revisa tres veces cada reserva.

## 3. Que tomen decisiones

Un personaje que solo reacciona es un pasajero. Incluso en una historia en la que a alguien le ocurren cosas terribles, esa persona tiene que decidir cómo responder, y esas decisiones deben tener consecuencias que empujen el capítulo siguiente.

Repasa tu esquema y marca cada punto de giro. ¿Quién tomó la decisión que lo provocó? Si la respuesta es demasiadas veces «la trama», «el villano» o «la suerte», busca un momento en el que tu protagonista pueda elegir, y elegir mal.

Las malas decisiones son un regalo. Una inspectora que oculta una prueba para proteger a su hermano se ha complicado el resto del libro, y cada capítulo posterior carga con ese peso. Una inspectora que simplemente encuentra la prueba solo ha avanzado una casilla.

## 4. Construye contradicciones

Las personas reales son incoherentes de una manera coherente. Una negociadora implacable que no se decide a vender el coche de su difunto marido. Un enfermero dulcísimo con una vena competitiva feroz en el club de ajedrez. Las contradicciones hacen que un personaje parezca observado y no diseñado, y además generan escenas: pon al personaje allí donde chocan sus dos caras.

**Pruébalo:** anota tres adjetivos que describan a tu personaje y escribe una escena breve en la que actúe en contra de uno de ellos, y resulte creíble.

## 5. Dale una voz propia

Tapa las acotaciones de un diálogo. ¿Sigues sabiendo quién habla? La voz es vocabulario, ritmo, lo que un personaje percibe y lo que se niega a decir. Un marinero jubilado y una programadora de diecinueve años no describirían la misma tormenta con las mismas palabras.

- **Vocabulario:** las palabras a las que recurre y las que jamás usaría.
- **Ritmo:** frases largas y sinuosas o cortas y secas.
- **Atención:** lo primero que ve al entrar en una habitación.
- **Evasivas:** los temas que esquiva.

> —Se está poniendo feo —dijo el marinero, y fue a revisar los cabos. La programadora miró el móvil: setenta por ciento de probabilidad de lluvia, que no significaba nada, que lo significaba todo.

Dos personas, una tormenta, y sin una sola acotación sabes quién es quién.

## 6. Muestra la vida interior con detalles concretos

«Estaba nerviosa» es contar. «Volvió a contar las baldosas del techo, y otra vez le salieron cuarenta y una» es mostrar. El detalle concreto y un poco inesperado hace dos cosas a la vez: vuelve vívido el momento y nos dice quién está mirando.

Elige un hábito físico, un objeto que lleve siempre encima y un lugar al que vaya cuando necesita pensar. Úsalos con moderación: un hábito mencionado en cada página acaba siendo un tic del autor, no del personaje. Los mejores detalles cambian con la historia: la mujer que contaba baldosas y que, en el último capítulo, ya no necesita contarlas.

## 7. Defínelos a través de sus relaciones

Nadie es la misma persona con su jefa, con su hermana y con su amigo más antiguo. Las relaciones revelan facetas que ninguna descripción alcanza, y generan la fricción que necesitan las escenas.

Dibuja el mapa de las personas que rodean a tu protagonista. Para cada una, anota qué quiere esa persona de él y qué le oculta él a ella. En Tovik, un árbol de relaciones te permite colocar al reparto como nodos y etiquetar cada conexión, de «aliado» a «rival», con una línea que diga qué es en realidad ese vínculo; muchos autores encuentran la escena más interesante justo en la conexión en la que no habían pensado.

## 8. Planifica el arco, pero deja que te sorprenda

El arco de un personaje es el cambio entre quién es en la primera página y quién es en la última. Puede ser:

1. **Positivo:** supera la mentira en la que cree.
   - Ejemplo: el cínico aprende a confiar.
2. **Negativo:** abraza esa mentira, u otra peor.
   - Ejemplo: la idealista se convierte en la tirana contra la que luchaba.
3. **Plano:** ya posee la verdad y es el mundo que lo rodea el que cambia.
   - Ejemplo: el mentor inquebrantable que nunca cede.

Decide qué tipo de arco escribes antes de redactar y señala los tres o cuatro momentos en los que el cambio se hace visible. Después, mantente abierto. Los mejores arcos a menudo se tuercen durante el borrador, cuando un personaje se niega a hacer lo que quería el esquema.

## 9. Haz que el cambio cueste

El cambio solo tiene sentido si cuesta algo. Si tu personaje puede volverse valiente sin perder nada, el lector no se creerá esa valentía. Hazle pagar: una amistad, una creencia cómoda, una versión de sí mismo que le gustaba.

**Pruébalo:** en el clímax, pregúntate a qué renuncia tu protagonista, no solo qué gana. Si la respuesta es «a nada», el clímax es una entrega de premios, no un punto de inflexión.

El precio no tiene por qué ser espectacular. En una novela literaria tranquila, el coste del cambio puede ser una sola conversación que el personaje lleva veinte años evitando. Lo importante es que el lector haya visto antes cuánto le asusta esa conversación.

## 10. Lleva un registro vivo

Los personajes se desdibujan a lo largo de un borrador largo. Los ojos cambian de color, una hermana se convierte en prima, un miedo del capítulo tres se olvida en el veinte. Ten una ficha para cada personaje que vaya a aparecer más de una vez: lo básico, el deseo y la necesidad, la herida, las notas de voz, el arco.

Una biblia de la historia no tiene por qué ser complicada. Tiene que estar donde de verdad vayas a mirar. En Tovik, cada personaje tiene una ficha con retrato, campos breves para su papel, estado, edad, nacionalidad y ocupación, y secciones para el resumen, el aspecto, la personalidad, el arco y las notas. Menciona a un personaje con @ mientras escribes y la mención te llevará de vuelta a su ficha cuando necesites comprobar un detalle.

## Entrevista a tu personaje

Cuando un personaje no termina de cobrar vida, entrevístalo. Escribe las respuestas con su voz, no con la tuya, y no te quedes con la primera: la segunda y la tercera suelen ser más sinceras.

1. **¿Qué es lo que más deseas ahora mismo?**
   - Y después: si lo consiguieras, ¿qué querrías a continuación?
2. **¿Qué es lo que más miedo te da que los demás descubran de ti?**
   - La respuesta suele ser la llave de la herida.
3. **¿A quién culpas de lo peor que te ha pasado?**
   - Fíjate en si se culpa a sí mismo, a otra persona o a nadie.
4. **¿Qué no harías jamás?**
   - Guarda la respuesta. En algún momento la historia debería empujarlo hacia ahí.
5. **¿Qué haces una tarde libre?**
   - Los pequeños hábitos hacen que los personajes grandes parezcan vividos.

La mayoría de las respuestas no las usarás. Se trata de oír la voz y de encontrar esa única respuesta sorprendente que cambia cómo escribes la siguiente escena.

## Antagonistas y secundarios

Los consejos anteriores valen para todos, pero dos grupos merecen una nota aparte.

### Antagonistas

Un antagonista es el protagonista de su propia historia. Dale un deseo que tenga sentido desde donde él está, una herida que explique sus métodos y al menos una cualidad que el lector pueda respetar. Los villanos más inquietantes son aquellos cuyos argumentos casi convencen.

- **Deseos enfrentados:** el objetivo del antagonista debería hacer imposible el del protagonista, no solo incómodo.
- **Espejo y contraste:** muchos grandes antagonistas comparten la herida del héroe y eligieron otra respuesta ante ella.

### Secundarios

Mentores, amigos, hermanos y rivales pueblan el mundo y mantienen honesto al protagonista. Cada uno necesita al menos un deseo propio y un momento en que nos sorprenda. Una mejor amiga que le lleva la contraria al héroe en el peor momento posible vale más que diez que solo le dan ánimos.

## Tres errores frecuentes

- **El personaje currículum:** páginas de pasado, aficiones y comidas favoritas, y ningún deseo. El detalle solo sirve cuando pesa en una decisión.
- **El portavoz:** un personaje que existe para soltar las opiniones del autor. El lector oye la voz del autor y deja de creer en la persona.
- **El héroe demasiado perfecto:** competente, amable y siempre con razón. Dale un defecto que le cueste algo en la historia, no una manía simpática.

## Todo junto

No hace falta aplicar los diez consejos a cada personaje. Un secundario fugaz necesita una voz y un detalle concreto. Un protagonista necesita el tratamiento completo. En medio quedan el antagonista, el interés amoroso y la mejor amiga, que necesitan al menos un deseo propio para no existir solo al servicio del héroe.

Cuando un personaje se te quede plano, vuelve a esta lista y pregúntate qué cuestión no has respondido todavía. Casi siempre, la respuesta es la escena que te faltaba.

---

*¿Quieres dar a tu reparto la profundidad que merece? [Abre tus fichas de personaje en Tovik](/login) y empieza a crear personas que tus lectores no olvidarán.*
`;
